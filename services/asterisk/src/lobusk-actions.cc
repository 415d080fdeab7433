/* One function per manager action: each builds its packet in the order its
 * headers go out, and runs it through the manager. */
#include "lobusk-private.h"

LobuskResponse *
lobusk_manager_login (LobuskManager *ami, const gchar *username, const gchar *secret, const gchar *auth_type,
    LobuskEventMask events, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error)
{
  ENTRY_CHECKS ();
  CHECK (username != NULL && secret != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Login", action_id);
  p.opt ("AuthType", auth_type);
  p.add ("Username", username);
  p.add (auth_type ? "Key" : "Secret", secret);
  p.add ("Events", p.mask_text (events));
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_logoff (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Logoff", action_id);
  p.id ();
  return p.run (parse_boolean, p.new_style () ? "Success" : "Goodbye", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_get_var (LobuskManager *ami, const gchar *channel, const gchar *variable,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (variable != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "GetVar", action_id);
  p.add ("Variable", variable);
  p.opt ("Channel", channel);
  p.id ();
  return p.run (parse_string, "Value", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_set_var (LobuskManager *ami, const gchar *channel, const gchar *variable, const gchar *value,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (variable != NULL && value != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "SetVar", action_id);
  p.opt ("Channel", channel);
  p.id ();
  p.add ("Variable", variable);
  p.add ("Value", value);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_module_check (LobuskManager *ami, const gchar *module, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (module != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ModuleCheck", action_id);
  p.add ("Module", module);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_module_load (LobuskManager *ami, const gchar *module, LobuskModuleLoadType load_type,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ModuleLoad", action_id);
  p.opt ("Module", module);
  p.id ();
  p.load_type (load_type);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_monitor (LobuskManager *ami, const gchar *channel, const gchar *file, const gchar *format,
    gboolean mix, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Monitor", action_id);
  p.add ("Channel", channel);
  p.opt ("File", file);
  p.opt ("Format", format);
  p.flag ("Mix", mix);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_change_monitor (LobuskManager *ami, const gchar *channel, const gchar *file,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL && file != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ChangeMonitor", action_id);
  p.id ();
  p.add ("Channel", channel);
  p.add ("File", file);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_stop_monitor (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "StopMonitor", action_id);
  p.id ();
  p.add ("Channel", channel);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_pause_monitor (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "PauseMonitor", action_id);
  p.id ();
  p.add ("Channel", channel);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_unpause_monitor (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "UnpauseMonitor", action_id);
  p.id ();
  p.add ("Channel", channel);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_meetme_mute (LobuskManager *ami, const gchar *meetme, const gchar *user_num,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (meetme != NULL && user_num != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "MeetmeMute", action_id);
  p.id ();
  p.add ("Meetme", meetme);
  p.add ("UserNum", user_num);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_meetme_unmute (LobuskManager *ami, const gchar *meetme, const gchar *user_num,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (meetme != NULL && user_num != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "MeetmeUnmute", action_id);
  p.id ();
  p.add ("Meetme", meetme);
  p.add ("UserNum", user_num);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_meetme_list (LobuskManager *ami, const gchar *conference, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "MeetmeList", action_id);
  p.opt ("Conference", conference);
  p.id ();
  return p.run (parse_list, "MeetMeListComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_queue_add (LobuskManager *ami, const gchar *queue, const gchar *iface, gint penalty,
    gboolean paused, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (queue != NULL && iface != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "QueueAdd", action_id);
  p.add ("Queue", queue);
  p.add ("Interface", iface);
  p.nonzero ("Penalty", penalty);
  p.flag ("Paused", paused);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_queue_remove (LobuskManager *ami, const gchar *queue, const gchar *iface,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (queue != NULL && iface != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "QueueRemove", action_id);
  p.add ("Queue", queue);
  p.add ("Interface", iface);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_queue_pause (LobuskManager *ami, const gchar *queue, const gchar *iface, gboolean paused,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (iface != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "QueuePause", action_id);
  p.add ("Interface", iface);
  p.add ("Paused", paused ? "1" : "0");
  p.opt ("Queue", queue);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_queue_penalty (LobuskManager *ami, const gchar *queue, const gchar *iface, gint penalty,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (iface != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "QueuePenalty", action_id);
  p.add ("Interface", iface);
  p.number ("Penalty", penalty);
  p.opt ("Queue", queue);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_queue_summary (LobuskManager *ami, const gchar *queue, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "QueueSummary", action_id);
  p.opt ("Queue", queue);
  p.id ();
  return p.run (parse_list, "QueueSummaryComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_queue_log (LobuskManager *ami, const gchar *queue, const gchar *event, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (queue != NULL && event != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "QueueLog", action_id);
  p.add ("Queue", queue);
  p.add ("Event", event);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_zap_dial_offhook (LobuskManager *ami, const gchar *zap_channel, const gchar *number,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (zap_channel != NULL && number != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ZapDialOffhook", action_id);
  p.add ("ZapChannel", zap_channel);
  p.add ("Number", number);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_zap_hangup (LobuskManager *ami, const gchar *zap_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (zap_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ZapHangup", action_id);
  p.add ("ZapChannel", zap_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_zap_dnd_on (LobuskManager *ami, const gchar *zap_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (zap_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ZapDNDOn", action_id);
  p.add ("ZapChannel", zap_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_zap_dnd_off (LobuskManager *ami, const gchar *zap_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (zap_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ZapDNDOff", action_id);
  p.add ("ZapChannel", zap_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_zap_show_channels (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ZapShowChannels", action_id);
  p.id ();
  return p.run (parse_list, "ZapShowChannelsComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_zap_transfer (LobuskManager *ami, const gchar *zap_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (zap_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ZapTransfer", action_id);
  p.add ("ZapChannel", zap_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_zap_restart (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ZapRestart", action_id);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_dahdi_dial_offhook (LobuskManager *ami, const gchar *dahdi_channel, const gchar *number,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (dahdi_channel != NULL && number != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DAHDIDialOffhook", action_id);
  p.add ("DAHDIChannel", dahdi_channel);
  p.add ("Number", number);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_dahdi_hangup (LobuskManager *ami, const gchar *dahdi_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (dahdi_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DAHDIHangup", action_id);
  p.add ("DAHDIChannel", dahdi_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_dahdi_dnd_on (LobuskManager *ami, const gchar *dahdi_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (dahdi_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DAHDIDNDOn", action_id);
  p.add ("DAHDIChannel", dahdi_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_dahdi_dnd_off (LobuskManager *ami, const gchar *dahdi_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (dahdi_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DAHDIDNDOff", action_id);
  p.add ("DAHDIChannel", dahdi_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_dahdi_show_channels (LobuskManager *ami, const gchar *dahdi_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DAHDIShowChannels", action_id);
  p.opt ("DAHDIChannel", dahdi_channel);
  p.id ();
  return p.run (parse_list, "DAHDIShowChannelsComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_dahdi_transfer (LobuskManager *ami, const gchar *dahdi_channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (dahdi_channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DAHDITransfer", action_id);
  p.add ("DAHDIChannel", dahdi_channel);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_dahdi_restart (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DAHDIRestart", action_id);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_agents (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Agents", action_id);
  p.id ();
  return p.run (parse_list, "AgentsComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_agent_callback_login (LobuskManager *ami, const gchar *agent, const gchar *exten,
    const gchar *context, gboolean ack_call, gint wrapup_time, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (agent != NULL && exten != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "AgentCallbackLogin", action_id);
  p.add ("Agent", agent);
  p.add ("Exten", exten);
  p.opt ("Context", context);
  p.flag ("AckCall", ack_call);
  p.nonzero ("WrapupTime", wrapup_time);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_agent_logoff (LobuskManager *ami, const gchar *agent, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (agent != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "AgentLogoff", action_id);
  p.add ("Agent", agent);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_db_get (LobuskManager *ami, const gchar *family, const gchar *key, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (family != NULL && key != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DBGet", action_id);
  p.add ("Family", family);
  p.add ("Key", key);
  p.id ();
  return p.run (parse_string, "Val", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_db_put (LobuskManager *ami, const gchar *family, const gchar *key, const gchar *val,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (family != NULL && key != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DBPut", action_id);
  p.add ("Family", family);
  p.add ("Key", key);
  p.opt ("Val", val);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_db_del (LobuskManager *ami, const gchar *family, const gchar *key, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (family != NULL && key != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DBDel", action_id);
  p.add ("Family", family);
  p.add ("Key", key);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_db_del_tree (LobuskManager *ami, const gchar *family, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (family != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "DBDelTree", action_id);
  p.add ("Family", family);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_park (LobuskManager *ami, const gchar *channel, const gchar *channel2, gint timeout,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL && channel2 != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Park", action_id);
  p.add ("Channel", channel);
  p.add ("Channel2", channel2);
  p.nonzero ("Timeout", timeout);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_parked_calls (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ParkedCalls", action_id);
  p.id ();
  return p.run (parse_list, "ParkedCallsComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_voicemail_users_list (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "VoicemailUsersList", action_id);
  p.id ();
  return p.run (parse_list, "VoicemailUserEntryComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_mailbox_count (LobuskManager *ami, const gchar *mailbox, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (mailbox != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "MailboxCount", action_id);
  p.id ();
  p.add ("Mailbox", mailbox);
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_mailbox_status (LobuskManager *ami, const gchar *mailbox, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (mailbox != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "MailboxStatus", action_id);
  p.id ();
  p.add ("Mailbox", mailbox);
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_core_status (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "CoreStatus", action_id);
  p.id ();
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_core_show_channels (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "CoreShowChannels", action_id);
  p.id ();
  return p.run (parse_list, "CoreShowChannelsComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_core_settings (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "CoreSettings", action_id);
  p.id ();
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_iax_peer_list (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "IAXpeerlist", action_id);
  p.id ();
  return p.run (parse_list, "PeerlistComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_sip_peers (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "SIPpeers", action_id);
  p.id ();
  return p.run (parse_list, "PeerlistComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_sip_show_peer (LobuskManager *ami, const gchar *peer, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (peer != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "SIPShowPeer", action_id);
  p.id ();
  p.add ("Peer", peer);
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_sip_show_registry (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "SIPshowregistry", action_id);
  p.id ();
  return p.run (parse_list, "RegistrationsComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_status (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Status", action_id);
  p.opt ("Channel", channel);
  p.id ();
  return p.run (parse_list, "StatusComplete", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_extension_state (LobuskManager *ami, const gchar *exten, const gchar *context,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (exten != NULL && context != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ExtensionState", action_id);
  p.id ();
  p.add ("Exten", exten);
  p.add ("Context", context);
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_ping (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Ping", action_id);
  p.id ();
  return p.run (parse_boolean, p.new_style () ? "Success" : "Pong", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_absolute_timeout (LobuskManager *ami, const gchar *channel, gint timeout,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "AbsoluteTimeout", action_id);
  p.id ();
  p.add ("Channel", channel);
  p.number ("Timeout", timeout);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_challenge (LobuskManager *ami, const gchar *auth_type, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (auth_type != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Challenge", action_id);
  p.add ("AuthType", auth_type);
  p.id ();
  return p.run (parse_string, "Challenge", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_set_cdr_user_field (LobuskManager *ami, const gchar *channel, const gchar *user_field,
    gboolean append, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL && user_field != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "SetCDRUserField", action_id);
  p.flag ("Append", append);
  p.id ();
  p.add ("Channel", channel);
  p.add ("UserField", user_field);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_reload (LobuskManager *ami, const gchar *module, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Reload", action_id);
  p.opt ("Module", module);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_hangup (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Hangup", action_id);
  p.id ();
  p.add ("Channel", channel);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_redirect (LobuskManager *ami, const gchar *channel, const gchar *extra_channel,
    const gchar *exten, const gchar *context, const gchar *priority, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CHECK (exten != NULL && context != NULL && priority != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Redirect", action_id);
  p.add ("Channel", channel);
  p.opt ("ExtraChannel", extra_channel);
  p.id ();
  p.add ("Exten", exten);
  p.add ("Context", context);
  p.add ("Priority", priority);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_bridge (LobuskManager *ami, const gchar *channel1, const gchar *channel2, gboolean tone,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel1 != NULL && channel2 != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Bridge", action_id);
  p.add ("Channel1", channel1);
  p.add ("Channel2", channel2);
  p.add ("Tone", tone ? "Yes" : "No");
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_agi (LobuskManager *ami, const gchar *channel, const gchar *command, const gchar *command_id,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL && command != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "AGI", action_id);
  p.add ("Channel", channel);
  p.add ("Command", command);
  p.opt ("CommandID", command_id);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_send_text (LobuskManager *ami, const gchar *channel, const gchar *message,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL && message != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "SendText", action_id);
  p.add ("Channel", channel);
  p.add ("Message", message);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_jabber_send (LobuskManager *ami, const gchar *jabber, const gchar *screen_name,
    const gchar *message, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error)
{
  ENTRY_CHECKS ();
  CHECK (jabber != NULL && screen_name != NULL && message != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "JabberSend", action_id);
  p.add ("Jabber", jabber);
  p.add ("ScreenName", screen_name);
  p.id ();
  p.add ("Message", message);
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_play_dtmf (LobuskManager *ami, const gchar *channel, gchar digit, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "PlayDTMF", action_id);
  p.add ("Channel", channel);
  p.character ("Digit", digit);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_list_commands (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ListCommands", action_id);
  p.id ();
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_list_categories (LobuskManager *ami, const gchar *filename, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (filename != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "ListCategories", action_id);
  p.id ();
  p.add ("Filename", filename);
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_get_config (LobuskManager *ami, const gchar *filename, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (filename != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "GetConfig", action_id);
  p.id ();
  p.add ("Filename", filename);
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_get_config_json (LobuskManager *ami, const gchar *filename, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (filename != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "GetConfigJSON", action_id);
  p.id ();
  p.add ("Filename", filename);
  return p.run (parse_hash, NULL, callback, user_data, error);
}

LobuskResponse *
lobusk_manager_create_config (LobuskManager *ami, const gchar *filename, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (filename != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "CreateConfig", action_id);
  p.add ("Filename", filename);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_originate (LobuskManager *ami, const gchar *channel, const gchar *application_exten,
    const gchar *data_context, const gchar *priority, gint timeout, const gchar *caller_id,
    const gchar *account, GHashTable *variables, gboolean async, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (channel != NULL);
  CHECK (application_exten != NULL && data_context != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Originate", action_id);
  p.add ("Channel", channel);
  if (priority)
    {
      p.add ("Exten", application_exten);
      p.add ("Context", data_context);
      p.add ("Priority", priority);
    }
  else
    {
      p.add ("Application", application_exten);
      p.add ("Data", data_context);
    }
  p.nonzero ("Timeout", timeout);
  p.opt ("CallerID", caller_id);
  p.opt ("Account", account);
  p.variables (variables);
  p.flag ("Async", async);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_events (LobuskManager *ami, LobuskEventMask mask, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "Events", action_id);
  p.add ("EventMask", p.mask_text (mask));
  p.id ();
  return p.run (parse_boolean, p.new_style () ? "Success" : "Events Off", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_user_event (LobuskManager *ami, const gchar *user_event, GHashTable *headers,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CHECK (user_event != NULL);
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "UserEvent", action_id);
  p.add ("UserEvent", user_event);
  p.lines (headers);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}

LobuskResponse *
lobusk_manager_wait_event (LobuskManager *ami, gint timeout, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error)
{
  ENTRY_CHECKS ();
  CONNECTED_CHECK ();
  LobuskPacket p (ami, "WaitEvent", action_id);
  p.nonzero ("Timeout", timeout);
  p.id ();
  return p.run (parse_boolean, "Success", callback, user_data, error);
}
