"""The XMPP library in its two variants, and the plug-in libraries of the
two connection managers."""

from support import Case, repeat_until


class Muvex:
    """The cases of either variant of the XMPP library."""

    def test_a_node_and_its_children(self):
        stanza = self.lib.Stanza.new("message", "jabber:client")
        node = stanza.get_top_node()
        node.add_child_with_content("body", "hello")
        self.assertEqual(node.get_content_from_child("body"), "hello")

    def test_a_renamed_session_sends_a_message_to_itself(self):
        session = self.lib.Session.new_ll("first@desk")
        porter = session.get_porter()
        session.start()
        session.set_jid("second@desk")
        self.assertEqual(session.get_jid(), "second@desk")
        self.assertEqual(porter.get_full_jid(), "second@desk")
        self.assertEqual(session.props.full_jid, "second@desk")
        arrived = []

        def got_note(porter, stanza, *data):
            arrived.append(stanza.get_top_node().get_content_from_child("body"))
            return True

        # Any message: the pattern is a message element alone.
        pattern = self.lib.Stanza.new("message", "jabber:client")
        porter.register_handler_from_anyone_by_stanza(
            self.lib.StanzaType.MESSAGE, self.lib.StanzaSubType.NONE, self.lib.PORTER_HANDLER_PRIORITY_NORMAL,
            got_note, None, pattern)
        me = session.get_contact_factory().ensure_ll_contact("second@desk")

        def send_note():
            note = self.lib.Stanza.new("message", "jabber:client")
            note.set_to_contact(me)
            top = note.get_top_node()
            top.set_attribute("type", "chat")
            top.add_child_with_content("body", "note to self")
            porter.send(note)

        # Until the porter to oneself is attached, a message to oneself
        # finds no way and is dropped: one is sent at each tick.
        repeat_until(send_note, lambda: arrived, "the message to oneself")
        self.assertEqual(arrived[0], "note to self")


class MuvexMudrak(Muvex, Case):
    namespace = "MuvexMudrak-0.0"


class MuvexMulpen(Muvex, Case):
    namespace = "MuvexMulpen-0.0"


class Plugins:
    """The cases of either plug-in library: capability sets."""

    def test_capability_sets(self):
        self.lib.capabilities_init(None)
        try:
            wanted = self.lib.CapabilitySet.new()
            wanted.add("urn:xmpp:jingle:1")
            self.assertTrue(wanted.has("urn:xmpp:jingle:1"))
            self.assertEqual(wanted.size(), 1)
            self.assertTrue(self.lib.capabilities_get_fixed_caps().at_least(wanted))
            seen = []
            wanted.foreach(lambda feature: seen.append(feature))
            self.assertEqual(seen, ["urn:xmpp:jingle:1"])
        finally:
            self.lib.capabilities_finalize(None)


class Mudrak(Plugins, Case):
    namespace = "Mudrak-0.0"


class Mulpen(Plugins, Case):
    namespace = "Mulpen-0.0"
