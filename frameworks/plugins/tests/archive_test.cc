#include "log-capture.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <string>
#include "log-guard.h"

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
typedef struct {
  GObjectClass parent_class;
} XenupraSampleClass;

extern "C" GType xenupra_sample_get_type (void);
G_DEFINE_TYPE (XenupraSample, xenupra_sample, G_TYPE_OBJECT)

enum {
  S_0,
  S_FLAG,
  S_STATE,
  S_FLAGS,
  S_COUNT,
  S_BIG,
  S_RATIO,
  S_LABEL,
  S_STREAM,
  S_SERIAL
};

static void
sample_set (GObject *o, guint id, const GValue *v, GParamSpec *)
{
  auto *s = reinterpret_cast<XenupraSample *> (o);
  switch (id)
    {
    case S_FLAG:
      s->flag = g_value_get_boolean (v);
      break;
    case S_STATE:
      s->state = g_value_get_enum (v);
      break;
    case S_FLAGS:
      s->flags = g_value_get_flags (v);
      break;
    case S_COUNT:
      s->count = g_value_get_int (v);
      break;
    case S_BIG:
      s->big = g_value_get_int64 (v);
      break;
    case S_RATIO:
      s->ratio = g_value_get_double (v);
      break;
    case S_LABEL:
      g_free (s->label);
      s->label = g_value_dup_string (v);
      break;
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
  g_object_class_install_property (
      oc, S_STATE, g_param_spec_enum ("state", "", "", LOTREM_TYPE_PLUGIN_STATE, 0, f));
  g_object_class_install_property (
      oc, S_FLAGS, g_param_spec_flags ("flags", "", "", G_TYPE_BINDING_FLAGS, 0, f));
  g_object_class_install_property (oc, S_COUNT, g_param_spec_int ("count", "", "", G_MININT, G_MAXINT, 0, f));
  g_object_class_install_property (
      oc, S_BIG, g_param_spec_int64 ("big", "", "", G_MININT64, G_MAXINT64, 0, f));
  g_object_class_install_property (oc, S_RATIO, g_param_spec_double ("ratio", "", "", -1e9, 1e9, 0, f));
  g_object_class_install_property (oc, S_LABEL, g_param_spec_string ("label", "", "", nullptr, f));
  // An object of an abstract type, and a value that may only be read.
  g_object_class_install_property (
      oc, S_STREAM, g_param_spec_object ("stream", "", "", G_TYPE_INPUT_STREAM, f));
  g_object_class_install_property (
      oc, S_SERIAL, g_param_spec_int ("serial", "", "", 0, 9, 0, G_PARAM_READABLE));
}

static void
xenupra_sample_init (XenupraSample *)
{
}

class XenupraXmlArchive : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    lotrem_clear_error ();
  }
  void
  TearDown () override
  {
    g_clear_object (&archive_);
    lotrem_clear_error ();
  }
  bool
  read (const std::string &xml)
  {
    g_clear_object (&archive_);
    archive_ = LOTREM_ARCHIVE (lotrem_xmlarchive_new ());
    std::string file = dir_.write ("doc.xml", xml);
    return lotrem_archive_read (archive_, file.c_str ());
  }
  XenupraSample *
  sample (const char *key)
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
    { "<catalogue version='1.0'/>", false, LOTREM_ERROR_INVALID_ATTRIBUTE,
        "XmlArchive invalid root name: catalogue" },
    { "<archive version='1.1'/>", false, LOTREM_ERROR_INVALID_ATTRIBUTE, "XmlArchive invalid version: 1.1" },
    { "<archive/>", false, LOTREM_ERROR_NO_ATTRIBUTE, "XmlArchive version not found" },
    { "<archive kind='x' version='1.0'/>", true, LOTREM_ERROR_NONE, nullptr },
    { "<archive version='1.0'><thing/></archive>", false, LOTREM_ERROR_INVALID_ATTRIBUTE,
        "XmlArchive invalid element: thing" },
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
  // Expected: the archive holds what cannot be read back.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "XmlArchive");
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

TEST_F (XenupraXmlArchive, SkippedElementsSkipWhatTheyHold)
{
  // Expected: the archive holds what cannot be read back.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "XmlArchive");
  // What a skipped element holds must not be read as if it stood in the
  // element around it.  VALUE is the count of the sample, or the number of
  // requirements of the plug-in, under KEY; -1 when KEY holds nothing.
  const struct {
    const char *xml;
    const char *key;
    int value;
  } cases[] = {
    { "<object class='NoSuchClassHere'><count>1</count></object>"
      "<object class='XenupraSample' id='s' count='2'/>",
        "s", 2 },
    { "<object id='s' class='XenupraSample'><count>1</count></object>"
      "<object class='XenupraSample' id='t' count='2'/>",
        "t", 2 },
    { "<object class='NoSuchClassHere'><object class='XenupraSample' id='s'/></object>", "s", -1 },
    { "<object class='XenupraSample' id='s' count='2'><nothing><count>5</count></nothing></object>", "s", 2 },
    { "<object class='XenupraSample' id='s'><nothing><nothing/><count>5</count></nothing>"
      "<count>3</count></object>",
        "s", 3 },
    { "<object class='LotremPlugin' id='p'><requires class='LotremRequire'>"
      "<r class='NoSuchClassHere'><plugin>x</plugin></r><r plugin='y'/></requires></object>",
        "p", 1 },
    { "<object class='LotremPlugin' id='p'><requires>"
      "<r><plugin>x</plugin></r><r class='LotremRequire' plugin='y'/></requires></object>",
        "p", 1 },
  };
  for (const auto &c : cases)
    {
      std::string xml = std::string ("<archive version='1.0'>") + c.xml + "</archive>";
      EXPECT_TRUE (read (xml)) << c.xml << ": " << error_text ();
      GObject *o = lotrem_archive_query_object (archive_, c.key);
      int value = -1;
      if (LOTREM_IS_PLUGIN (o))
        {
          GPtrArray *reqs = lotrem_plugin_get_requires (LOTREM_PLUGIN (o));
          value = reqs ? (int) reqs->len : 0;
        }
      else if (o)
        value = reinterpret_cast<XenupraSample *> (o)->count;
      g_clear_object (&o);
      EXPECT_EQ (value, c.value) << c.xml;
    }
}

TEST_F (XenupraXmlArchive, AbstractAndReadOnlyPropertiesAreSkipped)
{
  // Expected: the archive holds what cannot be read back.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "XmlArchive");
  // Such values must not reach GObject, which ends the process when asked
  // for an object of an abstract type and reports a value for a property it
  // cannot write as a programming error.
  const char *cases[] = {
    "<object class='XenupraSample' id='s' count='2'><stream/></object>",
    "<object class='XenupraSample' id='s' count='2'><stream><count>1</count></stream></object>",
    "<object class='XenupraSample' id='s' count='2' serial='1'/>",
    "<object class='XenupraSample' id='s' count='2'><serial>1</serial></object>",
    "<object class='XenupraSample' id='s' serial='1'><serial>1</serial><count>2</count></object>",
  };
  for (const char *c : cases)
    {
      LogCapture criticals ("GLib-GObject", G_LOG_LEVEL_CRITICAL);
      EXPECT_TRUE (read (std::string ("<archive version='1.0'>") + c + "</archive>")) << c;
      XenupraSample *s = sample ("s");
      EXPECT_EQ (s ? s->count : -1, 2) << c;
      EXPECT_TRUE (criticals.lines.empty ()) << c;
    }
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
    { "flags='G_BINDING_BIDIRECTIONAL|G_BINDING_SYNC_CREATE'", "flags",
        G_BINDING_BIDIRECTIONAL | G_BINDING_SYNC_CREATE },
    { "flags='G_BINDING_BIDIRECTIONAL G_BINDING_INVERT_BOOLEAN'", "flags",
        G_BINDING_BIDIRECTIONAL | G_BINDING_INVERT_BOOLEAN },
    { "flags='G_BINDING_SYNC_CREATE|4'", "flags", G_BINDING_SYNC_CREATE | G_BINDING_INVERT_BOOLEAN },
    { "count='  -42'", "count", -42 },
    { "count='junk'", "count", 0 },
    { "big='0x10'", "big", 16 },
    { "big='010'", "big", 8 },
    { "big='-9000000000'", "big", -9000000000LL },
  };
  for (const auto &c : cases)
    {
      std::string xml = std::string ("<archive version='1.0'><object class='XenupraSample' id='s' ") + c.attrs
                        + "/></archive>";
      ASSERT_TRUE (read (xml)) << c.attrs;
      XenupraSample *s = sample ("s");
      ASSERT_NE (s, nullptr) << c.attrs;
      std::string field = c.field;
      gint64 got = field == "flag"    ? s->flag
                   : field == "state" ? s->state
                   : field == "flags" ? (gint64) s->flags
                   : field == "count" ? s->count
                                      : s->big;
      EXPECT_EQ (got, c.expected) << c.attrs;
    }
}

TEST_F (XenupraXmlArchive, PropertyElementsAndMixedText)
{
  // Expected: the archive holds what cannot be read back.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "XmlArchive");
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
  ASSERT_TRUE (read ("<?xml version='1.0' encoding='UTF-8'?>\n"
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
                     "     <c name='item' value='Open'><configs class='LotremExtConfig'><c name='key' "
                     "value='o'/></configs></c>\n"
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
