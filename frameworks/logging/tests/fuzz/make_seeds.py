"""Writes the seed corpus of the XML configurator's harness: the
configuration documents of the logging tests (with the files they name made
plain names, since the harness runs in a folder of its own) and documents
that use every appender, layout and filter of the modules, the document
elements and attributes, and a DTD."""
import os
import sys

HEAD = "<xeltor:configuration xmlns:xeltor='urn:x'%s>"
TAIL = "</xeltor:configuration>\n"


def config(body, attrs=""):
    return HEAD % attrs + body + TAIL


def prop(name, value):
    value = value.replace("&", "&amp;").replace("<", "&lt;").replace("'", "&apos;")
    return "<property name='%s' value='%s'/>" % (name, value)


def layout(kind, *props):
    return "<layout type='%s'>%s</layout>" % (kind, "".join(props))


def appender(kind, name=None, *children):
    n = " name='%s'" % name if name else ""
    return "<appender%s type='%s'>%s</appender>" % (n, kind, "".join(children))


PATTERN = ("%d{%Y-%m-%d %H:%M:%S} %-5p %c{2} [%t] %x %X{user} %F:%L %M %l "
           "%r %10.20m %-8c %.3p %% %n")


def seeds():
    yield "test-file-pattern-filters", config(
        " <!-- a file and a shared appender -->\n"
        " <appender name='file' type='XeltorFileAppender'>\n"
        "  <property name='file' value=' app.log '/>\n"
        "  <property name='append' value='false'/>\n"
        "  <layout type='XeltorPatternLayout'>\n"
        "   <property name='conversion-pattern' value='%-5p %c - %m%n'/>\n"
        "  </layout>\n"
        "  <filter type='XeltorStringMatchFilter'>\n"
        "   <property name='string-to-match' value='secret'/>\n"
        "   <property name='accept-on-match' value='false'/>\n"
        "  </filter>\n"
        " </appender>\n"
        " <logger name='app'><level value='info'/><appender name='file'/></logger>\n"
        " <logger name='net' additivity='false'><appender name='file'/></logger>\n"
        " <logger name='bad'><appender name='missing'/></logger>\n", " reset='true'")
    yield "test-conversions", config(
        " <appender name='r' type='XeltorRollingFileAppender'>"
        "  <property name='file' value='r.log'/>"
        "  <property name='max-backup-index' value='12abc'/>"
        "  <property name='buffered-io' value='true '/>"
        "  <property name='nope' value='1'/>"
        "  <layout type='XeltorSimpleLayout'/>"
        " </appender>"
        " <appender name='c' type='XeltorConsoleAppender'/>"
        " <appender name='x' type='NoSuchType'/>"
        " <root><appender name='c'/></root>")
    yield "test-rolling", config(
        " <root><level value='debug'/>"
        "  <appender name='roll' type='XeltorRollingFileAppender'>"
        "   <property name='file' value='roll.log'/>"
        "   <property name='maximum-file-size' value='100'/>"
        "   <property name='max-backup-index' value='3'/>"
        "   <layout type='XeltorSimpleLayout'/>"
        "  </appender>"
        " </root>")
    yield "test-startup-console", config(
        "<root><appender type='XeltorConsoleAppender'>"
        "<layout type='XeltorPatternLayout'>"
        "<property name='conversion-pattern' value='cli [%t] %m%n'/>"
        "</layout></appender></root>")
    yield "test-threshold-name", config("", " threshold='WARN'")
    yield "test-threshold-null", config("", " threshold='null'")
    yield "test-wrong-root", "<log/>"
    yield "test-unended", "<xeltor:configuration"
    yield "test-additivity-again", config("<logger name='net'/>")

    yield "every-layout", config(
        "<root><level value='all'/>"
        + appender("XeltorConsoleAppender", "simple", prop("target", "stderr"),
                   layout("XeltorSimpleLayout"))
        + appender("XeltorConsoleAppender", "ttcc", prop("follow", "true"),
                   layout("XeltorTTCCLayout", prop("date-format", "%H:%M:%S"),
                          prop("time-zone", "Europe/Paris"),
                          prop("thread-printing", "false"),
                          prop("category-prefixing", "true"),
                          prop("context-printing", "true")))
        + appender("XeltorFileAppender", "html", prop("file", "log.html"),
                   layout("XeltorHTMLLayout", prop("title", "<Log & more>"),
                          prop("location-info", "true")))
        + appender("XeltorFileAppender", "xml", prop("file", "log.xml"),
                   prop("buffered-io", "true"), prop("buffer-size", "64"),
                   layout("XeltorXMLLayout", prop("properties", "true"),
                          prop("location-info", "true")))
        + appender("XeltorFileAppender", "pattern", prop("file", "pattern.log"),
                   prop("immediate-flush", "false"),
                   layout("XeltorPatternLayout",
                          prop("conversion-pattern", PATTERN)))
        + "</root>", " threshold='trace' debug='true'")
    yield "every-filter", config(
        appender("XeltorConsoleAppender", "out", prop("threshold", "debug"),
                 layout("XeltorSimpleLayout"),
                 "<filter type='XeltorLevelRangeFilter'>"
                 + prop("level-min", "info") + prop("level-max", "error")
                 + prop("accept-on-range", "false") + "</filter>",
                 "<filter type='XeltorLevelMatchFilter'>"
                 + prop("level-to-match", "warn")
                 + prop("accept-on-match", "true") + "</filter>",
                 "<filter type='XeltorStringMatchFilter'>"
                 + prop("string-to-match", "debug") + "</filter>",
                 "<filter type='XeltorDenyAllFilter'/>")
        + "<logger name='a.b.c'><level value='trace'/><appender name='out'/></logger>"
        "<logger name='a'><level value='error'/></logger>")
    yield "async", config(
        "<root>"
        + appender("XeltorAsyncAppender", "async", prop("blocking", "false"),
                   prop("buffer-size", "2"),
                   appender("XeltorFileAppender", "inner", prop("file", "async.log"),
                            layout("XeltorTTCCLayout")),
                   appender("XeltorNullAppender", "null"))
        + "</root><logger name='quiet'><appender name='inner'/></logger>")
    yield "rolling-no-backup", config(
        "<logger name='roll' additivity='maybe'>"
        + appender("XeltorRollingFileAppender", "roll", prop("file", "roll.log"),
                   prop("maximum-file-size", "10"), prop("max-backup-index", "0"),
                   prop("append", "true"),
                   layout("XeltorPatternLayout", prop("conversion-pattern", "%m%n")))
        + "</logger>")
    yield "objects-and-levels", config(
        "<object name='level' type='XeltorLevel'/>"
        "<object name='nameless'/>"
        "<object type='XeltorSimpleLayout'/>"
        "<object name='layout' type='XeltorPatternLayout'>"
        + prop("conversion-pattern", "%c %m%n") + "</object>"
        "<logger name='typed'><level type='XeltorLevel' value='warn'/>"
        "<level type='XeltorAppender' value='warn'/><level/></logger>"
        "<root>" + prop("name", "value") + "<level value='off'/></root>"
        "<unknown/>text<![CDATA[data]]>", " debug='null' reset='true'")
    yield "references", config(
        appender("XeltorConsoleAppender", "shared", layout("XeltorSimpleLayout"))
        + "<appender name='shared'>" + layout("XeltorTTCCLayout") + "</appender>"
        "<appender/><appender type='XeltorLevel'/><appender type='GObject'/>"
        "<appender name='shared'><appender name='shared'/><filter/><layout/></appender>"
        "<logger/><logger name='x'><appender name='shared'/><property/></logger>",
        " debug='maybe' threshold='nonsense'")
    yield "dtd", (
        "<?xml version='1.0'?>\n"
        "<!DOCTYPE configuration [\n"
        " <!ENTITY pattern '&#37;p &#37;c &#37;m&#37;n'>\n"
        " <!ATTLIST appender type CDATA 'XeltorConsoleAppender'>\n"
        " <!ATTLIST logger additivity CDATA 'false'>\n"
        "]>\n"
        "<configuration><logger name='dtd'><appender name='a'>"
        "<layout type='XeltorPatternLayout'>"
        "<property name='conversion-pattern' value='&pattern;'/>"
        "</layout></appender></logger></configuration>\n")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in seeds():
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
