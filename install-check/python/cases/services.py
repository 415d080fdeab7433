"""The service clients and frameworks: push messages, product lookups,
the social-network client, the navigator object, the telephony manager
client, the JSON-RPC bridge, single-instance support, the plug-in
framework and the concurrency runtime."""

import json

from support import Case, GLib, load


class Push(Case):
    namespace = "Push-0.0"

    def test_messages_build_their_payloads(self):
        aps = self.lib.ApsMessage.new()
        seen = []
        aps.connect("notify::alert", lambda *args: seen.append(aps.props.alert))
        aps.set_alert("Hi")
        self.assertEqual(seen, ["Hi"])
        self.assertEqual(json.loads(aps.get_json()), {"aps": {"alert": "Hi"}})
        aps.props.badge = 3
        self.assertEqual(json.loads(aps.props.json), {"aps": {"alert": "Hi", "badge": 3}})
        c2dm = self.lib.C2dmMessage.new()
        c2dm.add_param("k", None)
        form = c2dm.build_params()
        self.assertEqual(len(form), 2)
        self.assertEqual(form["data.k"], "")
        gcm = self.lib.GcmClient.new("key")
        self.assertEqual(gcm.get_auth_token(), "key")
        self.assertEqual(gcm.props.auth_token, "key")


class Lowarth(Case):
    namespace = "Lowarth-0.0"

    def test_a_service_without_its_keys_is_an_error(self):
        ean = self.lib.Ean.new("amz-com")
        self.assertEqual(ean.props.service, "amz-com")
        # The keys are checked before any request is made.
        with self.assertRaises(GLib.Error) as raised:
            ean.lookup_sync("0123456789012")
        self.assertGError(raised.exception, self.lib.error_quark(),
                          self.lib.Error.MISSING_PARAMETERS)


class Xeoskar(Case):
    namespace = "Xeoskar-0.0"

    def test_parameters_encode_as_the_client_sends_them(self):
        params = self.lib.Params.new()
        params.add_string("text", "a b")
        params.add_int64("count", 2)
        self.assertEqual(params.format(True), "?text=a%20b&count=2")

    def test_a_post_and_a_request(self):
        post = self.lib.Post.new()
        self.assertIsNone(post.get_id())
        post.props.text = "hello"
        self.assertEqual(post.get_text(), "hello")
        request = self.lib.HttpRequest.new("GET", "https://example.invalid/posts")
        request.add_header("Accept", "application/json")
        request.set_body(b"abc")
        self.assertEqual(request.get_method(), "GET")
        self.assertEqual(request.get_body_size(), 3)
        self.assertEqual([(h.name, h.value) for h in request.get_headers()], [("Accept", "application/json")])


class Lohem(Case):
    namespace = "Lohem-0.0"

    def test_the_navigator_keeps_a_user_agent(self):
        navigator = self.lib.Navigator.new()
        seen = []
        navigator.connect("notify::user-agent", lambda *args: seen.append(True))
        navigator.set_user_agent("install-check")
        self.assertEqual(navigator.get_user_agent(), "install-check")
        self.assertEqual(navigator.props.user_agent, "install-check")
        self.assertTrue(seen)


class Lobusk(Case):
    namespace = "Lobusk-0.0"

    def test_a_manager_keeps_its_address_and_fails_to_connect(self):
        from gi.repository import GObject
        self.assertTrue(self.lib.init(None)[0])
        # (Manager.new connects at once and gives None when it cannot.)
        manager = GObject.new(self.lib.Manager, host="127.0.0.1", port="1")
        self.assertEqual((manager.props.host, manager.props.port), ("127.0.0.1", "1"))
        manager.props.greeting_timeout = 2
        self.assertEqual(manager.props.greeting_timeout, 2)
        disconnected = []
        GObject.Object.connect(manager, "disconnected", lambda manager: disconnected.append(True))
        # The manager's connect() is its own, not the signal's; no reachable
        # address is a failure without an error.
        self.assertFalse(self.lib.Manager.connect(manager))


class Xewilmot(Case):
    namespace = "Xewilmot-0.0"

    def test_ids_and_parameters_print_as_the_bridge_writes_them(self):
        self.assertEqual(self.lib.RpcId.new_from_string("a").to_string(), '"a"')
        self.assertEqual(self.lib.RpcId.new_from_int(7).to_string(), "7")
        gi_json = load("Json-1.0")
        params = self.lib.RpcParameters.new()
        params.take_array(gi_json.Array.new())
        self.assertEqual(params.to_string(), "[]")

    def test_a_bridge_keeps_its_settings(self):
        # The versions' names start with a digit.
        version = getattr(self.lib.RpcProtocolVersion, "2_0")
        bridge = self.lib.RpcBridge.new(None, version)
        self.assertEqual(bridge.get_version(), version)
        bridge.props.timeout = 5
        self.assertEqual(bridge.get_timeout(), 5)


class Lorvel(Case):
    namespace = "Lorvel-1.0"

    def test_commands_and_responses_by_name(self):
        app = self.lib.App.new("org.example.PythonCheck", None)
        self.assertEqual(app.props.name, "org.example.PythonCheck")
        app.add_command("greet", 100)
        self.assertEqual(self.lib.command_from_string(app, "greet"), 100)
        self.assertEqual(self.lib.command_to_string(app, 100), "greet")
        self.assertEqual(self.lib.response_to_string(self.lib.Response.OK), "ok")
        self.assertEqual(self.lib.response_from_string("cancel"), self.lib.Response.CANCEL)

    def test_a_message_carries_its_text_and_uris(self):
        text = self.lib.MessageData.new()
        self.assertTrue(text.set_text("hello", -1))
        self.assertEqual(text.get_text(), "hello")
        uris = self.lib.MessageData.new()
        self.assertTrue(uris.set_uris(["file:///a", "file:///b"]))
        self.assertEqual(uris.get_uris(), ["file:///a", "file:///b"])

    def test_the_first_instance_receives_its_own_message(self):
        app = self.lib.App.new("org.example.PythonCheck.First", None)
        self.assertFalse(app.is_running())
        received = []

        def on_message(app, command, data, time):
            received.append((command, data.get_text()))
            return self.lib.Response.OK

        app.connect("message-received", on_message)
        data = self.lib.MessageData.new()
        data.set_text("to myself", -1)
        self.assertEqual(app.emit_message_received(self.lib.Command.ACTIVATE, data, 0), self.lib.Response.OK)
        self.assertEqual(received, [(self.lib.Command.ACTIVATE, "to myself")])


class Lotrem(Case):
    namespace = "Lotrem-1.0"

    def test_a_context_lists_its_built_in_plugins(self):
        context = self.lib.Context.new()
        plugins = context.query_plugins()
        self.assertEqual(len(plugins), 2)
        for plugin in plugins:
            self.assertEqual(context.query_plugin(plugin.get_id()), plugin)
        configs = [self.lib.ExtConfig.new("a", "1", None)]
        extension = self.lib.Extension.new("ext", "Extension", "point", configs)
        self.assertEqual(extension.get_config("a").get_value(), "1")
        self.assertEqual([c.get_name() for c in extension.get_configs(None)], ["a"])


class Lomeca(Case):
    namespace = "Lomeca-1.0"

    def test_messages_and_schedulers(self):
        self.lib.init()
        message = self.lib.Message.new(5)
        message.set_int("count", 3)
        message.set_string("name", "five")
        self.assertEqual((message.get_int("count"), message.get_string("name")), (3, "five"))
        scheduler = self.lib.Scheduler.new_full(1, 4)
        self.assertEqual((scheduler.get_min_threads(), scheduler.get_max_threads()), (1, 4))
        main = self.lib.GMainScheduler.new(None)
        self.assertEqual(self.lib.GMainScheduler.get_context(main), GLib.MainContext.default())
        port = self.lib.Port.new()
        port.post(message)
        self.assertEqual(port.get_queue_count(), 1)
