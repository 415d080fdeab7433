"""The phone-service bindings and the modem client."""

from support import Case, GLib

from gi.repository import GObject


class Nebrill(Case):
    namespace = "Nebrill-2.0"

    def test_enums_by_name_both_ways(self):
        policy = self.lib.UsageResourcePolicy
        self.assertTrue(GObject.type_is_a(policy, GObject.TYPE_ENUM))
        for value in (policy.AUTO, policy.DISABLED, policy.ENABLED):
            self.assertEqual(policy.from_string(policy.to_string(value)), value)
        with self.assertRaises(GLib.Error):
            policy.from_string("no such policy")


class Modem(Case):
    namespace = "Modem-0.0"

    def test_addresses_and_errors(self):
        self.assertTrue(self.lib.Call.is_valid_address("+358401234567"))
        self.assertFalse(self.lib.Call.is_valid_address("123x"))
        self.assertTrue(self.lib.sms_is_valid_address("+1234"))
        self.assertEqual(self.lib.error_domain_prefix(self.lib.Call.errors_quark()), "org.ofono.Bogus.Call")
        self.assertEqual(self.lib.Call.get_state_name(self.lib.CallState.ACTIVE), "ACTIVE")
        error = self.lib.Call.new_error(1, 17, None)
        self.assertEqual((error.code, error.message), (17, "User Busy"))
