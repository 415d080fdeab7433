/*
 * Plays the web service on a loopback HTTP server and builds the documents it sends. Tests store
 * answers by show name, or by series id and language; handle () looks them up as requests come in,
 * counts what was asked, and either replies at once or parks the message until release_held ().
 * Everything runs in the main context of the thread that made the peer, so the maps and counters
 * have no lock, and a test must run that context to get an answer. The builders turn a SeriesData
 * into XML and pack it into a zip in memory, ready for answer_archive ().
 */
#include "service_peer.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <iostream>

// A null certificate is what selects plain HTTP.
ServicePeer::ServicePeer (std::string api_key) : ServicePeer (std::move (api_key), nullptr)
{
}

// Members are initialised in the order the class declares them, server_ before tls_, so the server
// is chosen by the CERTIFICATE argument and not by tls_, which is not set yet at that point.
ServicePeer::ServicePeer (std::string api_key, GTlsCertificate *certificate)
    : server_ (certificate ? soup_server_new (SOUP_SERVER_TLS_CERTIFICATE, certificate, nullptr)
                           : soup_server_new (nullptr, nullptr)),
      api_key_ (std::move (api_key)), tls_ (certificate != nullptr)
{
  GError *error = nullptr;
  // Port 0 below lets the system pick a free port, so peers in several processes do not collide.
  int options = SOUP_SERVER_LISTEN_IPV4_ONLY | (tls_ ? SOUP_SERVER_LISTEN_HTTPS : 0);
  if (!soup_server_listen_local (server_, 0, (SoupServerListenOptions) options, &error))
    {
      std::cerr << "peer: " << error->message << std::endl;
      // A test cannot go on without its peer. Inside an EXPECT_EXIT child this ends the process by
      // a signal, which fails the expected exit code 0.
      abort ();
    }
  // Reads back the port that was picked. Listening on IPv4 alone gives a single address, so the
  // first entry is the right one.
  GSList *uris = soup_server_get_uris (server_);
  port_ = soup_uri_get_port (static_cast<SoupURI *> (uris->data));
  g_slist_free_full (uris, (GDestroyNotify) soup_uri_free);
  // The handler also receives the paths below /api. It gets a bare pointer to this object, which
  // therefore has to stay in place until the destructor disconnects the server.
  soup_server_add_handler (server_, "/api", handle, this, nullptr);
}

ServicePeer::~ServicePeer ()
{
  // Parked messages are answered first, since a paused message would otherwise never be completed.
  release_held ();
  soup_server_disconnect (server_);
  g_object_unref (server_);
}

std::string
ServicePeer::base_url () const
{
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string (port_);
}

void
ServicePeer::answer_search (const std::string &show, PeerAnswer answer)
{
  // A second call for the same show replaces the answer, which lets a test change the service
  // halfway. Names must match exactly, including case.
  searches_answers_[show] = std::move (answer);
}

void
ServicePeer::answer_archive (const std::string &series_id, const std::string &language, PeerAnswer answer)
{
  // The key has the form "42/en"; handle () joins its two parts in the same way.
  archive_answers_[series_id + "/" + language] = std::move (answer);
}

int
ServicePeer::searches (const std::string &show) const
{
  // Uses find () because operator[] would insert an entry and is not available in a const method.
  // A show that was never searched for counts as 0.
  auto it = search_counts_.find (show);
  return it == search_counts_.end () ? 0 : it->second;
}

int
ServicePeer::archives (const std::string &series_id) const
{
  auto it = archive_counts_.find (series_id);
  return it == archive_counts_.end () ? 0 : it->second;
}

void
ServicePeer::reply (SoupMessage *msg, const PeerAnswer &answer)
{
  soup_message_set_status (msg, answer.status);
  // The body is copied into the message, so ANSWER may go away as soon as this returns, as the
  // copies in release_held () do.
  soup_message_set_response (
      msg, "application/octet-stream", SOUP_MEMORY_COPY, answer.body.data (), answer.body.size ());
}

void
ServicePeer::release_held ()
{
  // The list is emptied before any reply goes out, so held () drops to 0 at once and messages
  // parked later go into a fresh list.
  auto held = std::move (held_);
  held_.clear ();
  for (auto &[msg, answer] : held)
    {
      // Status and body must be in place before the message is resumed, because resuming lets the
      // server send it.
      reply (msg, answer);
      soup_server_unpause_message (server_, msg);
    }
}

void
ServicePeer::handle (SoupServer *server, SoupMessage *msg, const char *path, GHashTable *query,
    SoupClientContext *, gpointer data)
{
  ServicePeer *self = static_cast<ServicePeer *> (data);
  std::string raw = path;
  // Recorded before the path is examined, so requests () also counts requests that end in a 404.
  self->paths_.push_back (raw);
  if (g_getenv ("XEXABER_TEST_VERBOSE"))
    fprintf (stderr, "peer: %s\n", raw.c_str ());
  // The answer unless a prepared one is found. The pointer below refers either to this local or to
  // an entry of one of the maps.
  PeerAnswer missing;
  missing.status = 404;
  const PeerAnswer *answer = &missing;

  if (g_str_equal (path, "/api/GetSeries.php"))
    {
      const char *name
          = query ? static_cast<const char *> (g_hash_table_lookup (query, "seriesname")) : nullptr;
      const char *language
          = query ? static_cast<const char *> (g_hash_table_lookup (query, "language")) : nullptr;
      std::string show = name ? name : "";
      // Counted before the look-up, so a search with no prepared answer, or with a language other
      // than "all", still counts although it gets a 404.
      self->search_counts_[show]++;
      auto it = self->searches_answers_.find (show);
      if (it != self->searches_answers_.end () && g_strcmp0 (language, "all") == 0)
        answer = &it->second;
    }
  else
    {
      /* /api/<key>/series/<id>/all/<language>.zip, as the server decoded
         it: the key must have come through whole. */
      std::string prefix = "/api/" + self->api_key_ + "/series/";
      // A wrong or mangled key leaves this empty, and the request then falls through to the 404
      // without being counted as an archive request.
      std::string rest = raw.compare (0, prefix.size (), prefix) == 0 ? raw.substr (prefix.size ()) : "";
      size_t all = rest.rfind ("/all/");
      if (all != std::string::npos && g_str_has_suffix (rest.c_str (), ".zip"))
        {
          std::string id = rest.substr (0, all);
          // For "42/all/en.zip", 13 characters long, all is 2: the id is "42", and the language
          // starts at 7 and has 13 - 2 - 5 - 4 = 2 characters, "en".
          std::string language = rest.substr (all + 5, rest.size () - all - 5 - 4);
          self->archive_counts_[id]++;
          auto it = self->archive_answers_.find (id + "/" + language);
          if (it != self->archive_answers_.end ())
            answer = &it->second;
        }
    }

  if (answer->hold)
    {
      // Keeps a copy, so replacing the prepared answer in the meantime does not change what this
      // request will get.
      PeerAnswer kept = *answer;
      kept.hold = false;
      // Without the pause the server would send its reply as soon as this handler returned.
      soup_server_pause_message (server, msg);
      self->held_.emplace_back (msg, kept);
      return;
    }
  self->reply (msg, *answer);
}

std::string
search_answer (const std::string &series_id, const std::string &name)
{
  // The seriesid differs from the id on purpose of telling them apart: for "42" it is 942, and a
  // client that took it would ask for an archive nobody prepared. NAME goes in unescaped, so it
  // must not contain XML markup characters.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Data>\n<Series>\n<seriesid>9" + series_id
         + "</seriesid>\n<language>en</language>\n<SeriesName>" + name + "</SeriesName>\n<id>" + series_id
         + "</id>\n</Series>\n</Data>\n";
}

namespace {

// TEXT is not escaped, so a stray & or < in it would break the document.
std::string
element (const char *name, const std::string &text)
{
  return std::string ("<") + name + ">" + text + "</" + name + ">\n";
}

} // namespace

std::string
series_document (const SeriesData &series)
{
  // Several values are derived from the ids, so a test can tell where a value came from: series 42
  // gets "tt42" and "SH42", while its episode 4201 gets "tt4201".
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Data>\n<Series>\n";
  doc += element ("id", series.id);
  doc += element ("Actors", series.actors);
  doc += element ("FirstAired", series.first_aired);
  doc += element ("Genre", series.genres);
  doc += element ("IMDB_ID", "tt" + series.id);
  doc += element ("LANGUAGE", "en");
  doc += element ("Overview", series.overview);
  doc += element ("Rating", "8.9");
  doc += element ("SeriesName", series.name);
  doc += element ("Status", "Ended");
  doc += element ("banner", "graphical/" + series.id + "-g.jpg");
  doc += element ("fanart", "fanart/original/" + series.id + "-1.jpg");
  doc += element ("poster", "posters/" + series.id + "-1.jpg");
  doc += element ("zap2it_id", "SH" + series.id);
  doc += element ("Unlisted", "skipped");
  doc += "</Series>\n";
  for (const EpisodeData &e : series.episodes)
    {
      doc += "<Episode>\n";
      doc += element ("id", e.id);
      doc += element ("Director", e.director);
      doc += element ("EpisodeName", e.name);
      doc += element ("EpisodeNumber", std::to_string (e.number));
      doc += element ("FirstAired", e.first_aired);
      doc += element ("GuestStars", e.guests);
      doc += element ("IMDB_ID", "tt" + e.id);
      doc += element ("Language", "en");
      // An episode without an overview gets one made from its name, such as "Episode Pilot.".
      doc += element ("Overview", e.overview.empty () ? "Episode " + e.name + "." : e.overview);
      doc += element ("Rating", "7.5");
      doc += element ("SeasonNumber", std::to_string (e.season));
      doc += element ("absolute_number", std::to_string (e.number));
      doc += element ("filename", "episodes/" + series.id + "/" + e.id + ".jpg");
      doc += element ("seasonid", "9" + std::to_string (e.season));
      doc += element ("seriesid", series.id);
      doc += "</Episode>\n";
    }
  doc += "</Data>\n";
  return doc;
}

namespace {

la_ssize_t
append_output (struct archive *, void *data, const void *buffer, size_t length)
{
  // DATA is the string that zip_archive () passed to archive_write_open (). Returning the full
  // length tells libarchive that nothing is left to write.
  static_cast<std::string *> (data)->append (static_cast<const char *> (buffer), length);
  return static_cast<la_ssize_t> (length);
}

} // namespace

std::string
zip_archive (const std::vector<std::pair<std::string, std::string>> &entries)
{
  std::string out;
  struct archive *a = archive_write_new ();
  archive_write_set_format_zip (a);
  // Stops libarchive from padding the last block, so the string is exactly as long as the archive.
  archive_write_set_bytes_in_last_block (a, 1);
  archive_write_open (a, &out, nullptr, append_output, nullptr);
  for (const auto &[name, content] : entries)
    {
      struct archive_entry *entry = archive_entry_new ();
      archive_entry_set_pathname (entry, name.c_str ());
      archive_entry_set_filetype (entry, AE_IFREG);
      archive_entry_set_perm (entry, 0644);
      // The size goes into the entry's header, so it is set before the header is written and must
      // equal the data that follows.
      archive_entry_set_size (entry, static_cast<la_int64_t> (content.size ()));
      archive_write_header (a, entry);
      archive_write_data (a, content.data (), content.size ());
      archive_entry_free (entry);
    }
  // Closing writes the zip's central directory through append_output (), so the string is not a
  // complete archive until then.
  archive_write_close (a);
  archive_write_free (a);
  return out;
}
