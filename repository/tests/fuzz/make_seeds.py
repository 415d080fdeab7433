"""Writes the seed corpora of the repository's harnesses: schema files
(classes with every kind of property, tree links, extends, includes and the
faults the reader reports) into SCHEMA_DIR, and configurations, key
configurations and authentication types files, each behind the selector
byte of its reader, into CONFIG_DIR."""
import os
import sys

NS = "http://www.rezoriviraravud.org/lostrave/schema"
AUTH_NS = "http://www.rezoriviraravud.org/lostrave/authentication/types"


def schema(body):
    return f'<?xml version="1.0"?>\n<Schema xmlns="{NS}">\n{body}\n</Schema>\n'


SCHEMAS = {
    "classes": """
<type name="fz_article" table="fz_article" parent="fz_topic">
  <property name="title" type="string" unique="yes"><description>The title</description><hint>short</hint></property>
  <property name="my-prop"/>
  <property name="Heading" type="text"/>
  <property name="ratio" type="double" default="2.5"/>
  <property name="flag" type="boolean" default="1"/>
  <property name="count" type="integer" default="-3"/>
  <property name="size" type="unsigned integer" default="7"/>
  <property name="when" type="datetime" default="2001-02-03 04:05:06"/>
  <property name="ref" type="guid" default="0f0e8a7a3c4d11e0a1b2c3d4e5f60718"/>
  <property name="body" type="longtext" dbtype="text" index="yes" private="yes"/>
  <property name="up" type="unsigned integer" upfield="up" link="fz_article:id"/>
  <property name="topic" type="unsigned integer" parentfield="topic" link="fz_topic:id"/>
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <user_values><color>red &amp; blue</color></user_values>
</type>
<type name="fz_topic" table="fz_topic" metadata="false">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
</type>""",
    "extends": """
<type name="fz_iface" abstract="interface"><property name="label"/></type>
<type name="fz_mixin" abstract="mixin"><property name="stamp" type="datetime"/></type>
<type name="fz_base" table="fz_base" abstract="true"><property name="title"/></type>
<type name="fz_child" table="fz_child" extends="fz_base, fz_iface , fz_mixin">
  <property name="extra" type="integer"/>
</type>
<type name="fz_person" extends="lostrave_person" table="fz_person"><property name="nick"/></type>""",
    "links-to-core": """
<type name="fz_note" table="fz_note">
  <property name="owner" type="guid" link="lostrave_person"/>
  <property name="text" field="note_text"/>
</type>""",
    "include-self": '<include name="input.xml"/><include name="."/><type name="fz_inc" table="fz_inc"/>',
    "faults": """
<type name="fz_f1"><property name="a_b"/><property name="guid"/><property name="a" field="metadata_x"/>
<property name="b" type="int"/><property name="c" type="integer" default=""/>
<property name="d" type="guid" default="xyz"/><widget/><property name="e" colour="red"/>
<property name="u1" upfield="u1"/><property name="u2" upfield="u2"/></type>
<type name="fz_f2" copy="x" metadata="NoSuchClass"><property name="p" type="integer" unique="yes"/></type>""",
    "fatal-collision": """
<type name="fz_col" table="fz_col"><property name="a" field="same"/><property name="b" field="SAME"/></type>""",
    "fatal-duplicate": '<type name="fz_dup"/><type name="fz_dup"/>',
    "fatal-link": '<type name="fz_ln" table="fz_ln"><property name="l" link="fz_missing"/></type>',
}

CONFIGS = {
    "sqlite": "[LostraveDatabase]\nType=SQLite\nName=test\nDatabaseDir=data\nTableCreate=true\n",
    "server": "# comment\n[LostraveDatabase]\nType=PostgreSQL\nHost=db.example\nPort=5433\n"
              "Username=u\nPassword=p\nLoglevel=debug\nLogfile=repository.log\nLostraveUsername=admin\n"
              "LostravePassword=secret\nAuthType=Plaintext\nPamFile=pam\nGdaThreads=true\n"
              "[LostraveDir]\nBlobDir=blobs\nShareDir=share\nVarDir=\nCacheDir=cache\n",
    "old-group": "[Database]\nType=SQLite\n[Extra]\nA=1\n",
    "bad-values": "[LostraveDatabase]\nType=Postgres\nHost=\nName=\nPort=x\nTableCreate=maybe\n",
}

KEY_CONFIGS = {
    "groups": "# top\n[one]\n# about k\nk=a\nl=b\\nc\n[two]\nk[de]=x\nlist=a;b;c\n",
    "unicode": "[g]\nk=v\u00e4\u0142ue \u2713\n",
}

AUTH = {
    "types": f'<?xml version="1.0"?>\n<Authentication xmlns="{AUTH_NS}">\n'
             '<type name="Plaintext"><id>1</id></type>\n<type name="PAM"><id> 2</id></type>\n'
             '<type><id>3</id></type><type name="Bad"><id>abc</id></type>\n</Authentication>\n',
    "duplicate": f'<Authentication xmlns="{AUTH_NS}"><type name="A"><id>1</id></type>'
                 '<type name="A"><id>2</id></type></Authentication>',
}


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    schema_dir, config_dir = sys.argv[1], sys.argv[2]
    os.makedirs(schema_dir, exist_ok=True)
    os.makedirs(config_dir, exist_ok=True)
    for name, body in SCHEMAS.items():
        write(os.path.join(schema_dir, name), schema(body).encode())
    for selector, group in ((0, CONFIGS), (1, KEY_CONFIGS), (2, AUTH)):
        for name, text in group.items():
            write(os.path.join(config_dir, f"{selector}-{name}"), bytes([selector]) + text.encode())


main()
