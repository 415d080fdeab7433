// Data forms: lenient parsing, setting values, submit and result forms.
#include "test-common.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

/* Parses one element from text. */
MuvexStanza *
parse (const std::string &xml)
{
  // This kind of reader accepts an element on its own, without a surrounding stream header.
  MuvexXmppReader *reader = muvex_xmpp_reader_new_no_stream ();
  std::string doc = "<?xml version='1.0'?>" + xml;
  muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (doc.data ()), doc.size ());
  // The popped stanza belongs to the caller and stays valid after the reader is dropped. If the
  // text held no complete element there is nothing to pop, so callers check for NULL.
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  g_object_unref (reader);
  return s;
}

// Wraps the form in an iq because the parser is given the parent node and looks for the form among
// its children. On failure it returns NULL with the error set.
MuvexDataForm *
form_from (const std::string &x, GError **error = nullptr)
{
  MuvexStanza *s = parse ("<iq>" + x + "</iq>");
  EXPECT_NE (nullptr, s);
  MuvexDataForm *form = muvex_data_form_new_from_form (muvex_stanza_get_top_node (s), error);
  // Dropped before the form is used, so the form must hold its own copies of what it read.
  g_object_unref (s);
  return form;
}

// Looks a field up by its var. NULL means that parsing left it out or that it has no var; a field
// found still belongs to the form.
MuvexDataFormField *
field (MuvexDataForm *form, const char *var)
{
  return static_cast<MuvexDataFormField *> (g_hash_table_lookup (form->fields, var));
}

TEST (DataForm, LenientParsing)
{
  MuvexDataForm *form = form_from ("<x xmlns='jabber:x:data' type='form'><title>T</title>"
                                   "<instructions>I</instructions>"
                                   "<field var='multi'><value>a</value><value>b</value></field>"
                                   "<field var='single'><value>s</value><required/><desc>D</desc>"
                                   "</field>"
                                   "<field var='weird' type='no-such-type'><value>x</value></field>"
                                   "<field type='fixed'><value>just text</value></field>"
                                   "<field var='list' type='list-single'><option label='L'/></field>"
                                   "<field var='yes' type='boolean'><value>1</value></field>"
                                   "<field var='maybe' type='boolean'><value>yes</value></field>"
                                   "<field var='pick' type='list-multi'><option label='A'><value>a"
                                   "</value></option><value>a</value></field>"
                                   "</x>");
  ASSERT_NE (nullptr, form);
  EXPECT_STREQ ("T", muvex_data_form_get_title (form));
  EXPECT_STREQ ("I", muvex_data_form_get_instructions (form));

  MuvexDataFormField *f = field (form, "multi");
  ASSERT_NE (nullptr, f);
  // The field gave no type, so it is taken from the values: two make it text-multi, while the next
  // field's single value makes it text-single.
  EXPECT_EQ (MUVEX_DATA_FORM_FIELD_TYPE_TEXT_MULTI, f->type);
  // Borrowed from the GValue, so it is not freed here.
  gchar **strv = static_cast<gchar **> (g_value_get_boxed (f->default_value));
  ASSERT_EQ (2u, g_strv_length (strv));
  EXPECT_STREQ ("b", strv[1]);
  f = field (form, "single");
  EXPECT_EQ (MUVEX_DATA_FORM_FIELD_TYPE_TEXT_SINGLE, f->type);
  EXPECT_TRUE (f->required);
  EXPECT_STREQ ("D", f->desc);
  // A type that is not known drops the field but not the whole form.
  EXPECT_EQ (nullptr, field (form, "weird"));
  // Its only option has no value, which leaves nothing to choose, so the field is dropped.
  EXPECT_EQ (nullptr, field (form, "list"));
  f = field (form, "yes");
  EXPECT_TRUE (g_value_get_boolean (f->default_value));
  // The text as received is kept beside the parsed boolean.
  EXPECT_STREQ ("1", f->raw_value_contents[0]);
  // "yes" is not a boolean in this format. The field stays, but without a default, so callers must
  // expect NULL here.
  EXPECT_EQ (nullptr, field (form, "maybe")->default_value);
  EXPECT_EQ (1u, g_slist_length (field (form, "pick")->options));
  /* The fixed field is listed but has no var. */
  EXPECT_EQ (6u, g_slist_length (form->fields_list));
  // Of the eight fields sent, two are dropped, which leaves six in the list. The fixed one cannot
  // be a key, so the table has five.
  EXPECT_EQ (5u, g_hash_table_size (form->fields));
  g_object_unref (form);

  GError *error = nullptr;
  EXPECT_EQ (nullptr, form_from ("<x xmlns='jabber:x:data' type='submit'/>", &error));
  EXPECT_TRUE (g_error_matches (error, MUVEX_DATA_FORM_ERROR, MUVEX_DATA_FORM_ERROR_WRONG_TYPE));
  // The message names the type that was found, here "submit".
  EXPECT_NE (nullptr, strstr (error->message, "submit"));
  // Also resets the pointer to NULL, which GLib requires before the same variable can take another
  // error.
  g_clear_error (&error);
  // Has the right element name but another namespace, so it is reported as no form at all, not as
  // a form of the wrong type.
  EXPECT_EQ (nullptr, form_from ("<x xmlns='urn:other' type='form'/>", &error));
  EXPECT_TRUE (g_error_matches (error, MUVEX_DATA_FORM_ERROR, MUVEX_DATA_FORM_ERROR_NOT_FORM));
  g_clear_error (&error);
}

TEST (DataForm, SetAndSubmit)
{
  MuvexDataForm *form = form_from ("<x xmlns='jabber:x:data' type='form'>"
                                   "<field var='FORM_TYPE' type='hidden'><value>urn:t</value></field>"
                                   "<field var='name' type='text-single'/>"
                                   "<field var='untouched' type='text-single'><value>d</value></field>"
                                   "<field var='on' type='boolean'/></x>");
  ASSERT_NE (nullptr, form);
  // The last argument says whether a missing field may be created. With FALSE an unknown var is
  // refused; with TRUE, on the next line, it is added.
  EXPECT_FALSE (muvex_data_form_set_string (form, "nope", "x", FALSE));
  EXPECT_TRUE (muvex_data_form_set_string (form, "extra", "e", TRUE));
  EXPECT_TRUE (muvex_data_form_set_string (form, "name", "Ann", FALSE));
  EXPECT_TRUE (muvex_data_form_set_boolean (form, "on", TRUE, FALSE));
  // The form came with a FORM_TYPE of its own, which cannot be replaced.
  EXPECT_FALSE (muvex_data_form_set_type (form, "urn:other"));

  MuvexNode *node = muvex_node_new ("iq", "jabber:client");
  muvex_data_form_submit (form, node);
  std::string xml = node_xml (node);
  EXPECT_NE (std::string::npos, xml.find ("type=\"submit\""));
  // The hidden field goes back with its value although nobody set it.
  EXPECT_NE (std::string::npos, xml.find ("<field var=\"FORM_TYPE\" "
                                          "type=\"hidden\"><value>urn:t</value></field>"))
      << xml;
  EXPECT_NE (std::string::npos, xml.find ("<value>Ann</value>"));
  // TRUE is written as "1", not as "true".
  EXPECT_NE (std::string::npos, xml.find ("<field var=\"on\" "
                                          "type=\"boolean\"><value>1</value></field>"))
      << xml;
  // Has a default but was not set by the caller, so it is left out of the submission.
  EXPECT_EQ (std::string::npos, xml.find ("untouched"));
  // A field created by the setter is written without a type attribute.
  EXPECT_NE (std::string::npos, xml.find ("<field var=\"extra\"><value>e"
                                          "</value></field>"))
      << xml;
  muvex_node_free (node);
  g_object_unref (form);

  form = form_from ("<x xmlns='jabber:x:data' type='form'/>");
  EXPECT_TRUE (muvex_data_form_set_type (form, "urn:t"));
  // The first call added the FORM_TYPE field. From then on a further call is refused even with the
  // same value, and the list stays at one field.
  EXPECT_FALSE (muvex_data_form_set_type (form, "urn:t"));
  EXPECT_EQ (1u, g_slist_length (form->fields_list));
  g_object_unref (form);
}

TEST (DataForm, Results)
{
  MuvexDataForm *form = form_from ("<x xmlns='jabber:x:data' type='form'/>");
  // The item lists its fields in another order than the reported header and holds one, c, that the
  // header lacks.
  MuvexStanza *s = parse ("<iq><x xmlns='jabber:x:data' type='result'>"
                          "<reported><field var='a'/><field var='b' type='boolean'/></reported>"
                          "<item><field var='b'><value>true</value></field><field var='a'>"
                          "<value>1</value></field><field var='c'><value>z</value></field>"
                          "</item><item><field var='a'><value>2</value></field></item>"
                          "</x></iq>");
  ASSERT_TRUE (muvex_data_form_parse_result (form, muvex_stanza_get_top_node (s), nullptr));
  ASSERT_EQ (2u, g_slist_length (form->results));
  GSList *row = static_cast<GSList *> (form->results->data);
  // Only reported fields are kept, so c is missing. The row follows the order in the item, b
  // before a, not that of the header.
  ASSERT_EQ (2u, g_slist_length (row));
  EXPECT_STREQ ("b", static_cast<MuvexDataFormField *> (row->data)->var);
  EXPECT_STREQ ("a", static_cast<MuvexDataFormField *> (row->next->data)->var);
  row = static_cast<GSList *> (form->results->next->data);
  // The second item has just the one field a, so it is the head of its row.
  EXPECT_STREQ ("2", g_value_get_string (static_cast<MuvexDataFormField *> (row->data)->value));
  g_object_unref (s);
  g_object_unref (form);

  form = form_from ("<x xmlns='jabber:x:data' type='form'/>");
  // No header and no items here: fields directly in the form make up a single row.
  s = parse ("<iq><x xmlns='jabber:x:data' type='result'>"
             "<field var='one'><value>1</value></field>"
             "<field var='two'><value>2</value></field></x></iq>");
  ASSERT_TRUE (muvex_data_form_parse_result (form, muvex_stanza_get_top_node (s), nullptr));
  row = static_cast<GSList *> (form->results->data);
  ASSERT_EQ (2u, g_slist_length (row));
  // In this layout the head of the row is the field that came last.
  EXPECT_STREQ ("two", static_cast<MuvexDataFormField *> (row->data)->var);
  g_object_unref (s);
  g_object_unref (form);
}

/* A peer's form may hold very many fields, options, values and result
 * items: reading and writing it keeps them all, in order. */
TEST (DataForm, LongForms)
{
  // Large enough to show quadratic work: an append that walked the list from its head each time
  // would take about 1.8 billion steps for 60000 entries.
  const int n = 60000;
  std::string fields, options, values, items;
  for (int i = 0; i < n; i++)
    {
      std::string v = std::to_string (i);
      fields += "<field var='f" + v + "'><value>" + v + "</value></field>";
      options += "<option><value>" + v + "</value></option>";
      values += "<value>" + v + "</value>";
      items += "<field var='a'><value>" + v + "</value></field>";
    }
  MuvexDataForm *form
      = form_from ("<x xmlns='jabber:x:data' type='form'>" + fields + "<field var='pick' type='list-multi'>"
                   + options + values + "</field></x>");
  ASSERT_NE (nullptr, form);
  // The numbered fields f0 to f59999, and pick after them.
  EXPECT_EQ (guint (n + 1), g_slist_length (form->fields_list));
  EXPECT_STREQ ("f0", static_cast<MuvexDataFormField *> (form->fields_list->data)->var);
  MuvexDataFormField *pick = field (form, "pick");
  ASSERT_NE (nullptr, pick);
  EXPECT_EQ (guint (n), g_slist_length (pick->options));
  // The second option holds "1", so the options kept their order.
  EXPECT_STREQ ("1", static_cast<MuvexDataFormFieldOption *> (pick->options->next->data)->value);

  MuvexNode *out = muvex_node_new ("iq", "jabber:client");
  muvex_data_form_add_to_node (form, out);
  MuvexNode *x = static_cast<MuvexNode *> (out->children->data);
  EXPECT_EQ (guint (n + 1), g_slist_length (x->children));
  MuvexNode *last = static_cast<MuvexNode *> (g_slist_last (x->children)->data);
  EXPECT_STREQ ("pick", muvex_node_get_attribute (last, "var"));
  // The field was read with as many options as values, yet it has that number of children, not
  // twice as many.
  EXPECT_EQ (guint (n), g_slist_length (last->children));
  muvex_node_free (out);

  /* The submitted form holds the one field set, with all its values. */
  GPtrArray *picked = g_ptr_array_new_with_free_func (g_free);
  for (int i = 0; i < n; i++)
    g_ptr_array_add (picked, g_strdup_printf ("%d", i));
  // The setter expects a NULL-terminated string vector, and without this entry it would read past
  // the end of the array.
  g_ptr_array_add (picked, nullptr);
  ASSERT_TRUE (
      muvex_data_form_set_strv (form, "pick", reinterpret_cast<const gchar *const *> (picked->pdata), FALSE));
  // Released before the form is submitted, so the form must have copied the strings.
  g_ptr_array_unref (picked);
  out = muvex_node_new ("iq", "jabber:client");
  muvex_data_form_submit (form, out);
  x = static_cast<MuvexNode *> (out->children->data);
  // Only pick was set, so the other 60000 fields stay out although they have defaults.
  ASSERT_EQ (1u, g_slist_length (x->children));
  MuvexNode *submitted = static_cast<MuvexNode *> (x->children->data);
  EXPECT_EQ (guint (n), g_slist_length (submitted->children));
  // The last child holds "59999", which shows that the values were written in order.
  EXPECT_STREQ (std::to_string (n - 1).c_str (),
      static_cast<MuvexNode *> (g_slist_last (submitted->children)->data)->content);
  muvex_node_free (out);

  // One item repeats the reported var a 60000 times. Repeats are not merged, so they all end up in
  // one row.
  MuvexStanza *s = parse ("<iq><x xmlns='jabber:x:data' type='result'>"
                          "<reported><field var='a'/></reported><item>"
                          + items + "</item></x></iq>");
  ASSERT_TRUE (muvex_data_form_parse_result (form, muvex_stanza_get_top_node (s), nullptr));
  // The results are read only after this, so they must not point into the stanza.
  g_object_unref (s);
  ASSERT_EQ (1u, g_slist_length (form->results));
  GSList *row = static_cast<GSList *> (form->results->data);
  EXPECT_EQ (guint (n), g_slist_length (row));
  // The head of the row is the first field of the item, as in the shorter item test above.
  EXPECT_STREQ ("0", g_value_get_string (static_cast<MuvexDataFormField *> (row->data)->value));
  g_object_unref (form);
}

} // namespace
