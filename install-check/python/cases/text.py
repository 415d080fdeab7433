"""The text libraries: the Bayes classifier, transliteration, the
interpreter and the logging framework."""

from support import Case, GLib


class Bayes(Case):
    namespace = "Bayes-0.0"

    def test_a_trained_name_is_guessed_first(self):
        classifier = self.lib.Classifier.new()
        classifier.train("spam", "buy now")
        classifier.train("ham", "hello there")
        guesses = classifier.guess("buy")
        self.assertEqual(guesses[0].get_name(), "spam")
        self.assertGreater(guesses[0].get_probability(), guesses[-1].get_probability())

    def test_the_storage_is_a_property_and_lists_its_names(self):
        storage = self.lib.StorageMemory.new()
        classifier = self.lib.Classifier.new()
        seen = []
        classifier.connect("notify::storage", lambda *args: seen.append(True))
        classifier.props.storage = storage
        self.assertTrue(seen)
        self.assertEqual(classifier.get_storage(), storage)
        classifier.train("spam", "buy now")
        classifier.train("ham", "hello")
        self.assertEqual(sorted(storage.get_names()), ["ham", "spam"])
        self.assertEqual(storage.get_token_count("spam", "buy"), 1)

    def test_a_python_tokenizer_splits_the_text(self):
        classifier = self.lib.Classifier.new()
        calls = []

        def by_comma(text):
            calls.append(text)
            return text.split(",")

        classifier.set_tokenizer(by_comma)
        classifier.train("fruit", "apple pie,banana split")
        classifier.train("car", "red car,blue car")
        guesses = classifier.guess("apple pie")
        self.assertEqual(guesses[0].get_name(), "fruit")
        self.assertIn("apple pie,banana split", calls)
        self.assertEqual(classifier.get_storage().get_token_count("fruit", "apple pie"), 1)

    def test_the_word_tokenizer(self):
        self.assertEqual(self.lib.tokenizer_word("two words", None), ["two", "words"])


class Xesim(Case):
    namespace = "Xesim-1.0"

    def test_an_unknown_back_end_is_an_error(self):
        with self.assertRaises(GLib.Error) as raised:
            self.lib.Transliterator.get("none", "Any-Latin")
        self.assertGError(raised.exception, "xesim-error-quark", self.lib.Error.NO_BACKEND)


class Lonbir(Case):
    namespace = "Lonbir-1.0"

    def test_a_program_prints_through_a_python_handler(self):
        interpreter = self.lib.Interpreter.new()
        program = interpreter.get_program()
        self.assertTrue(self.lib.check_version(1, 0, 1))
        printed = []

        def keep(interpreter, character):
            printed.append(chr(character))
            return True

        interpreter.set_output_handler(keep)
        # Many letters: the handler is called for each, with no critical.
        self.assertTrue(program.load("++++++++[>++++++++<-]>+" + ".+" * 26))
        self.assertTrue(interpreter.run())
        self.assertEqual("".join(printed), "ABCDEFGHIJKLMNOPQRSTUVWXYZ")

    def test_input_comes_from_the_program_and_properties_follow(self):
        interpreter = self.lib.Interpreter.new()
        program = interpreter.get_program()
        configuration = interpreter.get_configuration()
        seen = []
        configuration.connect("notify::on-eof-action", lambda *args: seen.append(True))
        configuration.set_on_eof_action(self.lib.OnEOFAction.DO_NOTHING)
        self.assertEqual(configuration.props.on_eof_action, self.lib.OnEOFAction.DO_NOTHING)
        self.assertTrue(seen)
        printed = []
        interpreter.set_output_handler(lambda interpreter, character: printed.append(chr(character)) or True)
        self.assertTrue(program.load(",.,."))
        program.props.input = "hi"
        self.assertEqual(program.get_input(), "hi")
        self.assertTrue(interpreter.run())
        self.assertEqual("".join(printed), "hi")

    def test_a_python_input_handler_feeds_the_program(self):
        interpreter = self.lib.Interpreter.new()
        asked = []

        def feed(interpreter):
            asked.append(True)
            interpreter.feed("ok" if len(asked) == 1 else None)
            return True

        printed = []
        interpreter.set_input_handler(feed)
        interpreter.set_output_handler(lambda interpreter, character: printed.append(chr(character)) or True)
        self.assertTrue(interpreter.get_program().load(",.,."))
        self.assertTrue(interpreter.run())
        self.assertEqual("".join(printed), "ok")

    def test_unbalanced_brackets_are_an_error(self):
        program = self.lib.Program.new()
        with self.assertRaises(GLib.Error) as raised:
            program.load("[[")
        self.assertGError(raised.exception, self.lib.error_quark(),
                          self.lib.Error.UNBALANCED_BRACKETS)


class Xeltor(Case):
    namespace = "Xeltor-1.0"

    def test_the_framework_starts_without_arguments(self):
        self.lib.init(None)
        logger = self.lib.log_manager_get_logger("install.check")
        self.assertEqual(logger.get_name(), "install.check")
        self.assertIn("install.check", [l.get_name() for l in self.lib.log_manager_get_current_loggers()])
        self.assertEqual(logger.get_parent(), self.lib.log_manager_get_root_logger())

    def test_levels_by_name_and_a_logger_level(self):
        self.lib.init(None)
        warn = self.lib.Level.string_to_level("WARN")
        self.assertEqual(warn.to_string(), "WARN")
        self.assertTrue(self.lib.Level.ERROR().is_greater_or_equal(warn))
        logger = self.lib.log_manager_get_logger("install.level")
        logger.set_level(warn)
        self.assertEqual(logger.get_effective_level().to_string(), "WARN")
        self.assertFalse(logger.is_info_enabled())
        self.assertTrue(logger.is_error_enabled())

    def test_a_missing_configuration_file_is_an_error(self):
        self.lib.init(None)
        with self.assertRaises(GLib.Error) as raised:
            self.lib.DOMConfigurator.configure("/nonexistent/xeltor.xml")
        self.assertEqual(raised.exception.domain, GLib.quark_to_string(self.lib.error_quark()))
