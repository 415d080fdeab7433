#!/usr/bin/python3
"""A stand-in telephony daemon and tone generator for the modem client's
tests.  It owns "org.ofono" and "com.Nokia.Telephony.Tones" on the bus
named on the command line, answers the methods of the manager, modem,
voice call manager, voice call, message manager, SIM manager and radio
settings interfaces and of the tone generator, records every call it
receives, and is driven through the "org.test.Control" interface at
/control.  It prints "ready" once it owns both names."""

import sys

from gi.repository import Gio, GLib

OFONO_XML = """
<node>
 <interface name='org.ofono.Manager'>
  <method name='GetModems'><arg type='a(oa{sv})' direction='out'/></method>
  <signal name='ModemAdded'><arg type='o'/><arg type='a{sv}'/></signal>
  <signal name='ModemRemoved'><arg type='o'/></signal>
 </interface>
 %(props)s
 <interface name='org.ofono.VoiceCallManager'>
  <method name='GetProperties'><arg type='a{sv}' direction='out'/></method>
  <method name='SetProperty'><arg type='s' direction='in'/><arg type='v' direction='in'/></method>
  <method name='GetCalls'><arg type='a(oa{sv})' direction='out'/></method>
  <method name='Dial'><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
  <method name='CreateMultiparty'><arg type='ao' direction='out'/></method>
  <method name='HangupMultiparty'/>
  <method name='SwapCalls'/>
  <method name='HoldAndAnswer'/>
  <method name='PrivateChat'><arg type='o' direction='in'/><arg type='ao' direction='out'/></method>
  <method name='SendTones'><arg type='s' direction='in'/></method>
  <method name='StopTones'><arg type='s' direction='out'/></method>
  <signal name='PropertyChanged'><arg type='s'/><arg type='v'/></signal>
  <signal name='CallAdded'><arg type='o'/><arg type='a{sv}'/></signal>
  <signal name='CallRemoved'><arg type='o'/></signal>
 </interface>
 <interface name='org.ofono.VoiceCall'>
  <method name='GetProperties'><arg type='a{sv}' direction='out'/></method>
  <method name='Answer'/>
  <method name='Hangup'/>
  <signal name='PropertyChanged'><arg type='s'/><arg type='v'/></signal>
 </interface>
 <interface name='org.ofono.MessageManager'>
  <method name='GetProperties'><arg type='a{sv}' direction='out'/></method>
  <method name='SetProperty'><arg type='s' direction='in'/><arg type='v' direction='in'/></method>
  <method name='GetMessages'><arg type='a(oa{sv})' direction='out'/></method>
  <method name='SendMessage'><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
  <signal name='PropertyChanged'><arg type='s'/><arg type='v'/></signal>
  <signal name='IncomingMessage'><arg type='s'/><arg type='a{sv}'/></signal>
  <signal name='ImmediateMessage'><arg type='s'/><arg type='a{sv}'/></signal>
  <signal name='MessageAdded'><arg type='o'/><arg type='a{sv}'/></signal>
  <signal name='MessageRemoved'><arg type='o'/></signal>
 </interface>
 <interface name='org.test.Control'>
  <method name='Reset'/>
  <method name='AddModem'><arg type='o' direction='in'/><arg type='a{sv}' direction='in'/></method>
  <method name='RemoveModem'><arg type='o' direction='in'/></method>
  <method name='SetProperties'><arg type='o' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/></method>
  <method name='ChangeProperty'><arg type='o' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='v' direction='in'/></method>
  <method name='AddCall'><arg type='o' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='o' direction='out'/></method>
  <method name='RemoveCall'><arg type='o' direction='in'/></method>
  <method name='EmitMessage'><arg type='o' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/></method>
  <method name='FailNext'><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/></method>
  <method name='Hold'><arg type='s' direction='in'/></method>
  <method name='Release'><arg type='s' direction='in'/><arg type='u' direction='out'/></method>
  <method name='SetDialAnnounces'><arg type='b' direction='in'/></method>
  <method name='ForgeModemAdded'><arg type='o' direction='in'/></method>
  <method name='GetLog'><arg type='as' direction='out'/></method>
  <method name='ClearLog'/>
 </interface>
</node>
"""

PROPS_IFACE = """
 <interface name='%s'>
  <method name='GetProperties'><arg type='a{sv}' direction='out'/></method>
  <method name='SetProperty'><arg type='s' direction='in'/><arg type='v' direction='in'/></method>
  <signal name='PropertyChanged'><arg type='s'/><arg type='v'/></signal>
 </interface>"""

TONES_XML = """
<node>
 <interface name='com.Nokia.Telephony.Tones'>
  <method name='StartEventTone'><arg type='u' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='in'/></method>
  <method name='StopTone'/>
 </interface>
</node>
"""

PLAIN = ['org.ofono.Modem', 'org.ofono.SimManager', 'org.ofono.RadioSettings']
OFONO = Gio.DBusNodeInfo.new_for_xml(OFONO_XML % {'props': ''.join(PROPS_IFACE % i for i in PLAIN)})
TONES = Gio.DBusNodeInfo.new_for_xml(TONES_XML)
MODEM_IFACES = PLAIN[1:] + ['org.ofono.VoiceCallManager', 'org.ofono.MessageManager']


class Standin:
    def __init__(self, address):
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self.other = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self.registrations = {}
        self.reset()
        self.export('/', 'org.ofono.Manager')
        self.export('/control', 'org.test.Control')
        self.bus.register_object('/com/Nokia/Telephony/Tones', TONES.interfaces[0],
                                 self.on_call, None, None)
        for name in ('org.ofono', 'com.Nokia.Telephony.Tones'):
            self.bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
                               'org.freedesktop.DBus', 'RequestName',
                               GLib.Variant('(su)', (name, 4)), None, 0, -1, None)

    def reset(self):
        for path in list(getattr(self, 'modems', {})):
            self.remove_modem(path)
        self.props = {}          # (path, interface) -> {name: GLib.Variant}
        self.modems = {}         # path -> True
        self.calls = {}          # call path -> modem path
        self.log = []
        self.failures = {}       # method -> (error name, message)
        self.held = {}           # method -> [pending invocation closures]
        self.holding = set()
        self.dial_announces = True
        self.counter = 0

    def export(self, path, interface):
        info = OFONO.lookup_interface(interface)
        key = (path, interface)
        if key not in self.registrations:
            self.registrations[key] = self.bus.register_object(path, info, self.on_call, None, None)

    def unexport(self, path, interface):
        reg = self.registrations.pop((path, interface), None)
        if reg is not None:
            self.bus.unregister_object(reg)

    def emit(self, path, interface, member, args):
        self.bus.emit_signal(None, path, interface, member, args)

    def dict_of(self, path, interface):
        return GLib.Variant('a{sv}', dict(self.props.get((path, interface), {})))

    def set_prop(self, path, interface, name, value, announce=True):
        self.props.setdefault((path, interface), {})[name] = value
        if announce:
            self.emit(path, interface, 'PropertyChanged', GLib.Variant('(sv)', (name, value)))

    def add_modem(self, path, props):
        self.modems[path] = True
        self.props[(path, 'org.ofono.Modem')] = dict(props)
        self.export(path, 'org.ofono.Modem')
        for interface in MODEM_IFACES:
            self.export(path, interface)
            self.props.setdefault((path, interface), {})

    def remove_modem(self, path):
        self.modems.pop(path, None)
        for interface in ['org.ofono.Modem'] + MODEM_IFACES:
            self.unexport(path, interface)
        self.emit('/', 'org.ofono.Manager', 'ModemRemoved', GLib.Variant('(o)', (path,)))

    def new_call(self, modem, state, line):
        self.counter += 1
        path = '%s/voicecall%02d' % (modem, self.counter)
        self.calls[path] = modem
        self.props[(path, 'org.ofono.VoiceCall')] = {
            'State': GLib.Variant('s', state),
            'LineIdentification': GLib.Variant('s', line),
            'Multiparty': GLib.Variant('b', False),
        }
        self.export(path, 'org.ofono.VoiceCall')
        return path

    def announce_call(self, path):
        self.emit(self.calls[path], 'org.ofono.VoiceCallManager', 'CallAdded',
                  GLib.Variant('(oa{sv})', (path, dict(self.props[(path, 'org.ofono.VoiceCall')]))))

    def remove_call(self, path):
        modem = self.calls.pop(path, None)
        if modem is None:
            return
        self.unexport(path, 'org.ofono.VoiceCall')
        self.emit(modem, 'org.ofono.VoiceCallManager', 'CallRemoved', GLib.Variant('(o)', (path,)))

    def call_state(self, path):
        return self.props[(path, 'org.ofono.VoiceCall')]['State'].unpack()

    def set_call_state(self, path, state):
        self.set_prop(path, 'org.ofono.VoiceCall', 'State', GLib.Variant('s', state))

    def on_call(self, conn, sender, path, interface, method, params, invocation):
        args = params.unpack()
        if interface != 'org.test.Control':
            self.log.append(' '.join([method, path] + [str(a) for a in args]))
            failure = self.failures.pop(method, None)
            if failure:
                invocation.return_dbus_error(failure[0], failure[1])
                return
            if method in self.holding:
                self.held.setdefault(method, []).append(
                    lambda: self.answer(path, interface, method, args, invocation))
                return
        self.answer(path, interface, method, args, invocation)

    def answer(self, path, interface, method, args, invocation):
        ret = getattr(self, 'do_' + method, None)
        if ret is None:
            result = None
        else:
            result = ret(path, interface, *args)
        invocation.return_value(result)

    # The telephony interfaces.
    def do_GetModems(self, path, interface):
        return GLib.Variant('(a(oa{sv}))', ([(m, dict(self.props[(m, 'org.ofono.Modem')]))
                                             for m in self.modems],))

    def do_GetProperties(self, path, interface):
        return GLib.Variant('(a{sv})', (dict(self.props.get((path, interface), {})),))

    def do_SetProperty(self, path, interface, name, value):
        self.set_prop(path, interface, name, GLib.Variant(value_type(value), value))

    def do_GetCalls(self, path, interface):
        return GLib.Variant('(a(oa{sv}))', ([(c, dict(self.props[(c, 'org.ofono.VoiceCall')]))
                                             for c, m in sorted(self.calls.items()) if m == path],))

    def do_Dial(self, path, interface, number, clir):
        call = self.new_call(path, 'dialing', number)
        if self.dial_announces:
            self.announce_call(call)
        return GLib.Variant('(o)', (call,))

    def members(self, modem):
        return [c for c, m in sorted(self.calls.items())
                if m == modem and self.call_state(c) in ('active', 'held')]

    def do_CreateMultiparty(self, path, interface):
        members = self.members(path)
        for c in members:
            self.set_prop(c, 'org.ofono.VoiceCall', 'Multiparty', GLib.Variant('b', True))
        return GLib.Variant('(ao)', (members,))

    def do_SwapCalls(self, path, interface):
        for c in self.members(path):
            self.set_call_state(c, 'held' if self.call_state(c) == 'active' else 'active')

    def do_PrivateChat(self, path, interface, call):
        return GLib.Variant('(ao)', ([c for c in self.members(path) if c != call],))

    def do_StopTones(self, path, interface):
        return GLib.Variant('(s)', ('',))

    def do_Answer(self, path, interface):
        self.set_call_state(path, 'active')

    def do_Hangup(self, path, interface):
        self.set_call_state(path, 'disconnected')
        self.remove_call(path)

    def do_GetMessages(self, path, interface):
        return GLib.Variant('(a(oa{sv}))', ([],))

    def do_SendMessage(self, path, interface, to, text):
        self.counter += 1
        return GLib.Variant('(o)', ('%s/message_%02d' % (path, self.counter),))

    # The control interface.
    def do_Reset(self, path, interface):
        self.reset()

    def do_AddModem(self, path, interface, modem, props):
        self.add_modem(modem, {k: GLib.Variant(value_type(v), v) for k, v in props.items()})
        self.emit('/', 'org.ofono.Manager', 'ModemAdded',
                  GLib.Variant('(oa{sv})', (modem, dict(self.props[(modem, 'org.ofono.Modem')]))))

    def do_RemoveModem(self, path, interface, modem):
        self.remove_modem(modem)

    def do_SetProperties(self, path, interface, obj, iface, props):
        for k, v in props.items():
            self.set_prop(obj, iface, k, GLib.Variant(value_type(v), v), announce=False)

    def do_ChangeProperty(self, path, interface, obj, iface, name, value):
        self.set_prop(obj, iface, name, GLib.Variant(value_type(value), value))

    def do_AddCall(self, path, interface, modem, state, line):
        call = self.new_call(modem, state, line)
        self.announce_call(call)
        return GLib.Variant('(o)', (call,))

    def do_RemoveCall(self, path, interface, call):
        self.remove_call(call)

    def do_EmitMessage(self, path, interface, modem, kind, text, info):
        self.emit(modem, 'org.ofono.MessageManager', kind,
                  GLib.Variant('(sa{sv})', (text, {k: GLib.Variant(value_type(v), v)
                                                   for k, v in info.items()})))

    def do_FailNext(self, path, interface, method, name, message):
        self.failures[method] = (name, message)

    def do_Hold(self, path, interface, method):
        self.holding.add(method)

    def do_Release(self, path, interface, method):
        self.holding.discard(method)
        pending = self.held.pop(method, [])
        for answer in pending:
            answer()
        return GLib.Variant('(u)', (len(pending),))

    def do_SetDialAnnounces(self, path, interface, announces):
        self.dial_announces = announces

    def do_ForgeModemAdded(self, path, interface, modem):
        self.other.emit_signal(None, '/', 'org.ofono.Manager', 'ModemAdded',
                               GLib.Variant('(oa{sv})', (modem, {'Powered': GLib.Variant('b', True)})))
        self.other.flush_sync(None)

    def do_GetLog(self, path, interface):
        return GLib.Variant('(as)', (self.log,))

    def do_ClearLog(self, path, interface):
        self.log = []


def value_type(value):
    if isinstance(value, bool):
        return 'b'
    if isinstance(value, int):
        return 'u' if value >= 0 else 'i'
    if isinstance(value, list):
        return 'as'
    return 's'


def main():
    Standin(sys.argv[1])
    print('ready', flush=True)
    GLib.MainLoop().run()


if __name__ == '__main__':
    main()
