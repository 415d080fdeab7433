/* Test support: the web service's side, played on loopback by a SoupServer,
 * the documents and zip archives it answers with, and a record of what the
 * plug-in logged. */
#ifndef XEXABER_TESTS_SERVICE_PEER_H
#define XEXABER_TESTS_SERVICE_PEER_H

#include "log-capture.h"
#include "main-loop.h"

#include <grilo.h>
#include <libsoup/soup.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

/* One answer of the peer. */
struct PeerAnswer {
  guint status = 200;
  std::string body;
  bool hold = false; /* kept back until release_held () */
};

class ServicePeer {
public:
  /* The peer answers archive requests made with API_KEY only. */
  explicit ServicePeer (std::string api_key);
  /* The same over TLS with CERTIFICATE. */
  ServicePeer (std::string api_key, GTlsCertificate *certificate);
  ~ServicePeer ();

  std::string base_url () const;

  /* The answer to a series search for SHOW, and to the archive request of a
     series in a language. */
  void answer_search (const std::string &show, PeerAnswer answer);
  void answer_archive (const std::string &series_id, const std::string &language, PeerAnswer answer);

  int searches (const std::string &show) const;
  int archives (const std::string &series_id) const;
  int
  requests () const
  {
    return static_cast<int> (paths_.size ());
  }
  /* The paths requested, as the server decoded them. */
  const std::vector<std::string> &
  paths () const
  {
    return paths_;
  }
  int
  held () const
  {
    return static_cast<int> (held_.size ());
  }
  void release_held ();

private:
  static void handle (SoupServer *, SoupMessage *, const char *, GHashTable *, SoupClientContext *, gpointer);
  void reply (SoupMessage *msg, const PeerAnswer &answer);

  SoupServer *server_;
  std::string api_key_;
  guint port_ = 0;
  bool tls_ = false;
  std::map<std::string, PeerAnswer> searches_answers_;
  std::map<std::string, PeerAnswer> archive_answers_;
  std::map<std::string, int> search_counts_;
  std::map<std::string, int> archive_counts_;
  std::vector<std::string> paths_;
  std::vector<std::pair<SoupMessage *, PeerAnswer>> held_;
};

/* A series as the service describes it. */
struct EpisodeData {
  EpisodeData (std::string id_, unsigned season_, unsigned number_, std::string name_,
      std::string director_ = "|Dee Rector|", std::string guests_ = "|Gus Star|Guy Guest|")
      : id (std::move (id_)), season (season_), number (number_), name (std::move (name_)),
        director (std::move (director_)), guests (std::move (guests_))
  {
  }
  std::string id;
  unsigned season;
  unsigned number;
  std::string name;
  std::string director;
  std::string guests;
  std::string first_aired = "2004-09-22";
  std::string overview;
};

struct SeriesData {
  std::string id;
  std::string name;
  std::string genres = "|Drama|Comedy|";
  std::string actors = "|Ann Actor|Bob Player|";
  std::string first_aired = "2004-09-22";
  std::string overview = "Survivors on an island.";
  std::vector<EpisodeData> episodes;
};

/* The series search answer naming one series. */
std::string search_answer (const std::string &series_id, const std::string &name);
/* The series document of the archive. */
std::string series_document (const SeriesData &series);
/* A zip archive of the given entries (name, content), in this order. */
std::string zip_archive (const std::vector<std::pair<std::string, std::string>> &entries);

/* Messages logged by anyone in the process: warnings and worse are shown,
   and everything with XEXABER_TEST_VERBOSE set.  The first call installs
   the recorder. */
inline test_support::LogRecorder &
logs ()
{
  return test_support::LogRecorder::install ("XEXABER_TEST_VERBOSE",
      GLogLevelFlags (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
}

/* How many criticals (or worse) were logged since the last clear. */
inline int
log_criticals ()
{
  return logs ().count (GLogLevelFlags (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL));
}

/* Runs the default main context until PREDICATE holds or it has waited for
   a long while (then FALSE). */
template <typename Predicate>
bool
iterate_until (Predicate predicate)
{
  return test_support::run_until (predicate);
}

#endif
