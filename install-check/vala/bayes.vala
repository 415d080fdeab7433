// A trained name is guessed first.
int main () {
    var classifier = new Bayes.Classifier ();
    classifier.train ("spam", "buy now");
    classifier.train ("ham", "hello there");
    var guesses = classifier.guess ("buy");
    if (guesses == null || guesses.data.get_name () != "spam") {
        stderr.printf ("the first guess is not spam\n");
        return 1;
    }
    if (guesses.data.get_probability () <= guesses.last ().data.get_probability ()) {
        stderr.printf ("the first guess is not the likeliest\n");
        return 1;
    }
    return 0;
}
