#include "test_util.h"

#include <gtest/gtest.h>

#include <string>

// A descriptor target with one property of each converted kind.
typedef struct {
  GObject parent_instance;
  gboolean flag;
  int state;
  guint flags;
  int count;
  gint64 big;
  double ratio;
  char *label;
} XenupraSample;
typedef struct { GObjectClass parent_class; } XenupraSampleClass;

extern "C" GType xenupra_sample_get_type (void);
G_DEFINE_TYPE (XenupraSample, xenupra_sample, G_TYPE_OBJECT)

enum { S_0, S_FLAG, S_STATE, S_FLAGS, S_COUNT, S_BIG, S_RATIO, S_LABEL };

static void
sample_set (GObject *o, guint id, const GValue *v, GParamSpec *)
{
  auto *s = reinterpret_cast<XenupraSample *> (o);
  switch (id)
    {
    case S_FLAG: s->flag = g_value_get_boolean (v); break;
    case S_STATE: s->state = g_value_get_enum (v); break;
    case S_FLAGS: s->flags = g_value_get_flags (v); break;
    case S_COUNT: s->count = g_value_get_int (v); break;
    case S_BIG: s->big = g_value_get_int64 (v); break;
    case S_RATIO: s->ratio = g_value_get_double (v); break;
    case S_LABEL: g_free (s->label); s->label = g_value_dup_string (v); break;
    }
}

static void
sample_get (GObject *, guint, GValue *, GParamSpec *)
{
}

static void
sample_finalize (GObject *o)
{
  g_free (reinterpret_cast<XenupraSample *> (o)->label);
  G_OBJECT_CLASS (xenupra_sample_parent_class)->finalize (o);
}

static void
xenupra_sample_class_init (XenupraSampleClass *k)
{
  GObjectClass *oc = G_OBJECT_CLASS (k);
  oc->set_property = sample_set;
  oc->get_property = sample_get;
  oc->finalize = sample_finalize;
  auto f = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (oc, S_FLAG, g_param_spec_boolean ("flag", "", "", FALSE, f));
  g_object_class_install_property (oc, S_STATE, g_param_spec_enum ("state", "", "", LOTREM_TYPE_PLUGIN_STATE, 0, f));
  g_object_class_install_property (oc, S_FLAGS, g_param_spec_flags ("flags", "", "", G_TYPE_BINDING_FLAGS, 0, f));
  g_object_class_install_property (oc, S_COUNT, g_param_spec_int ("count", "", "", G_MININT, G_MAXINT, 0, f));
  g_object_class_install_property (oc, S_BIG, g_param_spec_int64 ("big", "", "", G_MININT64, G_MAXINT64, 0, f));
  g_object_class_install_property (oc, S_RATIO, g_param_spec_double ("ratio", "", "", -1e9, 1e9, 0, f));
  g_object_class_install_property (oc, S_LABEL, g_param_spec_string ("label", "", "", nullptr, f));
}

static void xenupra_sample_init (XenupraSample *) {}

class XenupraXmlArchive : public ::testing::Test {
protected:
  void SetUp () override { lotrem_clear_error (); }
  void TearDown () override
  {
    g_clear_object (&archive_);
    lotrem_clear_error ();
  }
  bool read (const std::string &xml)
  {
    g_clear_object (&archive_);
    archive_ = LOTREM_ARCHIVE (lotrem_xmlarchive_new ());
    std::string file = dir_.write ("doc.xml", xml);
    return lotrem_archive_read (archive_, file.c_str ());
  }
  XenupraSample *sample (const char *key)
  {
    GObject *o = lotrem_archive_query_object (archive_, key);
    if (!o)
      return nullptr;
    g_object_unref (o); // the archive keeps it
    return reinterpret_cast<XenupraSample *> (o);
  }
  TempDir dir_;
  LotremArchive *archive_ = nullptr;
};

TEST_F (XenupraXmlArchive, RootAndVersionChecks)
{
  const struct {
    const char *xml;
    bool ok;
    LotremError code;
    const char *message;
  } cases[] = {
    { "<catalogue version='1.0'/>", false, LOTREM_ERROR_INVALID_ATTRIBUTE, "XmlArchive invalid root name: catalogue" },
    { "<archive version='1.1'/>", false, LOTREM_ERROR_INVALID_ATTRIBUTE, "XmlArchive invalid version: 1.1" },
    { "<archive/>", false, LOTREM_ERROR_NO_ATTRIBUTE, "XmlArchive version not found" },
    { "<archive kind='x' version='1.0'/>", true, LOTREM_ERROR_NONE, nullptr },
    { "<archive version='1.0'><thing/></archive>", false, LOTREM_ERROR_INVALID_ATTRIBUTE, "XmlArchive invalid element: thing" },
    { "<archive version='1.0'><object class='XenupraSample'>", false, LOTREM_ERROR_LOAD, nullptr },
  };
  for (const auto &c : cases)
    {
      lotrem_clear_error ();
      EXPECT_EQ (read (c.xml), c.ok) << c.xml;
      EXPECT_EQ (lotrem_get_error (), c.code) << c.xml;
      if (c.message)
        {
          EXPECT_EQ (error_text (), c.message) << c.xml;
        }
    }
  EXPECT_EQ (error_text ().rfind ("XmlArchive parse error: ", 0), 0u) << error_text ();
}

TEST_F (XenupraXmlArchive, KeysAndSkippedObjects)
{
  ASSERT_TRUE (read ("<archive version='1.0'>"
                     "<object class='XenupraSample' count='1'/>"
                     "<object count='9' class='XenupraSample'/>"
                     "<object class='XenupraSample' count='2'/>"
                     "<object class='XenupraSample' id='0first' count='3'/>"
                     "<object class='NoSuchClassHere' count='4'/>"
                     "</archive>"));
  GPtrArray *objects = lotrem_archive_query_objects (archive_);
  ASSERT_NE (objects, nullptr);
  ASSERT_EQ (objects->len, 3u);
  int order[3];
  for (int i = 0; i < 3; i++)
    order[i] = reinterpret_cast<XenupraSample *> (g_ptr_array_index (objects, i))->count;
  EXPECT_EQ (order[0], 3) << "a key starting with a digit sorts before <0>";
  EXPECT_EQ (order[1], 1);
  EXPECT_EQ (order[2], 2);
  g_ptr_array_unref (objects);
  ASSERT_NE (sample ("<1>"), nullptr);
  EXPECT_EQ (sample ("<1>")->count, 2);
}

TEST_F (XenupraXmlArchive, DuplicateKeyStopsTheRead)
{
  EXPECT_FALSE (read ("<archive version='1.0'>"
                      "<object class='XenupraSample' id='k' count='1'/>"
                      "<object class='XenupraSample' id='k' count='2'/>"
                      "</archive>"));
  EXPECT_EQ (sample ("k")->count, 1);
}

TEST_F (XenupraXmlArchive, TextConversions)
{
  const struct {
    const char *attrs;
    const char *field;
    gint64 expected;
  } cases[] = {
    { "flag='TRUE'", "flag", 1 },
    { "flag='true'", "flag", 0 },
    { "state=' LOTREM_PLUGIN_ACTIVE'", "state", LOTREM_PLUGIN_ACTIVE },
    { "state='5'", "state", 5 },
    { "state='2'", "state", 2 },
    { "flags='G_BINDING_BIDIRECTIONAL|G_BINDING_SYNC_CREATE'", "flags", G_BINDING_BIDIRECTIONAL | G_BINDING_SYNC_CREATE },
    { "flags='G_BINDING_BIDIRECTIONAL G_BINDING_INVERT_BOOLEAN'", "flags", G_BINDING_BIDIRECTIONAL | G_BINDING_INVERT_BOOLEAN },
    { "flags='G_BINDING_SYNC_CREATE|4'", "flags", G_BINDING_SYNC_CREATE | G_BINDING_INVERT_BOOLEAN },
    { "count='  -42'", "count", -42 },
    { "count='junk'", "count", 0 },
    { "big='0x10'", "big", 16 },
    { "big='010'", "big", 8 },
    { "big='-9000000000'", "big", -9000000000LL },
  };
  for (const auto &c : cases)
    {
      std::string xml = std::string ("<archive version='1.0'><object class='XenupraSample' id='s' ")
          + c.attrs + "/></archive>";
      ASSERT_TRUE (read (xml)) << c.attrs;
      XenupraSample *s = sample ("s");
      ASSERT_NE (s, nullptr) << c.attrs;
      std::string field = c.field;
      gint64 got = field == "flag" ? s->flag : field == "state" ? s->state
          : field == "flags" ? (gint64) s->flags : field == "count" ? s->count : s->big;
      EXPECT_EQ (got, c.expected) << c.attrs;
    }
}

TEST_F (XenupraXmlArchive, PropertyElementsAndMixedText)
{
  // Text split by an entity reference still gives one value; a child
  // element value follows the attributes.
  ASSERT_TRUE (read ("<archive version='1.0'><object class='XenupraSample' id='s' count='1'>"
                     "<label>fish &amp; chips</label><ratio>2.5</ratio><count>7</count>"
                     "<nothing>x</nothing></object></archive>"));
  XenupraSample *s = sample ("s");
  ASSERT_NE (s, nullptr);
  EXPECT_STREQ (s->label, "fish & chips");
  EXPECT_DOUBLE_EQ (s->ratio, 2.5);
  EXPECT_EQ (s->count, 7);
}

TEST_F (XenupraXmlArchive, TextAcrossReadBoundary)
{
  std::string label (3000, 'x');
  ASSERT_TRUE (read ("<archive version='1.0'><object class='XenupraSample' id='s'><label>" + label
                     + "</label></object></archive>"));
  EXPECT_EQ (std::string (sample ("s")->label), label);
}

TEST_F (XenupraXmlArchive, PluginDescriptor)
{
  ASSERT_TRUE (read (
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<archive version='1.0'>\n"
      " <object class='LotremPlugin' id='key' name='Demo' version='2.0' symbol='entry'>\n"
      "  <id>org.demo</id>\n"
      "  <provider>demo.example</provider>\n"
      "  <requires class='LotremRequire'>\n"
      "   <r plugin='org.first' version='1'/>\n"
      "   <r plugin='org.second' version='1'/>\n"
      "  </requires>\n"
      "  <extpoints class='LotremExtPoint'>\n"
      "   <p id='zeta' name='Z'/><p id='alpha' name='A'/>\n"
      "  </extpoints>\n"
      "  <extensions class='LotremExtension'>\n"
      "   <e id='menu' name='Menu' point='org.host.menus'>\n"
      "    <configs class='LotremExtConfig'>\n"
      "     <c name='item' value='Open'><configs class='LotremExtConfig'><c name='key' value='o'/></configs></c>\n"
      "    </configs>\n"
      "   </e>\n"
      "  </extensions>\n"
      " </object>\n"
      "</archive>\n"));
  GObject *object = lotrem_archive_query_object (archive_, "key");
  ASSERT_TRUE (LOTREM_IS_PLUGIN (object));
  LotremPlugin *plugin = LOTREM_PLUGIN (object);
  EXPECT_STREQ (lotrem_plugin_get_id (plugin), "org.demo");
  EXPECT_STREQ (lotrem_plugin_get_name (plugin), "Demo");
  EXPECT_STREQ (lotrem_plugin_get_provider (plugin), "demo.example");
  EXPECT_STREQ (lotrem_plugin_get_symbol (plugin), "entry");
  GPtrArray *reqs = lotrem_plugin_get_requires (plugin);
  ASSERT_NE (reqs, nullptr);
  ASSERT_EQ (reqs->len, 2u);
  EXPECT_STREQ (lotrem_require_get_plugin_id (LOTREM_REQUIRE (g_ptr_array_index (reqs, 0))), "org.first");
  EXPECT_STREQ (lotrem_require_get_plugin_id (LOTREM_REQUIRE (g_ptr_array_index (reqs, 1))), "org.second");
  GPtrArray *points = lotrem_plugin_get_extpoints (plugin);
  ASSERT_EQ (points->len, 2u);
  EXPECT_STREQ (lotrem_ext_point_get_id (LOTREM_EXTPOINT (g_ptr_array_index (points, 0))), "org.demo.alpha");
  LotremExtension *ext = lotrem_plugin_get_extension (plugin, "menu");
  ASSERT_NE (ext, nullptr);
  EXPECT_STREQ (lotrem_extension_get_config_value (ext, "item"), "Open");
  EXPECT_STREQ (lotrem_extension_get_config_value (ext, "item.key"), "o");
  g_object_unref (object);
}

TEST_F (XenupraXmlArchive, SaveAndBaseClass)
{
  LotremXmlArchive *xml = lotrem_xmlarchive_new ();
  EXPECT_FALSE (lotrem_archive_save (LOTREM_ARCHIVE (xml), dir_.file ("out.xml").c_str ()));
  g_object_unref (xml);
  LotremArchive *base = lotrem_archive_new ();
  EXPECT_FALSE (lotrem_archive_read (base, "x.xml"));
  GObject *o = G_OBJECT (lotrem_runnable_new ());
  EXPECT_TRUE (lotrem_archive_add_object (base, nullptr, o));
  EXPECT_TRUE (lotrem_archive_add_object (base, "named", o));
  EXPECT_FALSE (lotrem_archive_add_object (base, "named", o));
  GObject *got = lotrem_archive_query_object (base, "<0>");
  EXPECT_EQ (got, o);
  g_clear_object (&got);
  lotrem_archive_remove_object (base, "<0>");
  EXPECT_EQ (lotrem_archive_query_object (base, "<0>"), nullptr);
  g_object_unref (o);
  g_object_unref (base);

  xml = lotrem_xmlarchive_new ();
  EXPECT_FALSE (lotrem_archive_read (LOTREM_ARCHIVE (xml), dir_.file ("absent.xml").c_str ()));
  EXPECT_EQ (lotrem_get_error (), LOTREM_ERROR_OPEN_FILE);
  g_object_unref (xml);
}
