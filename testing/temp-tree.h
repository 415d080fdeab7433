// Private folders for the tests: made below the temporary
// folder, and removed with everything they hold.
#ifndef TESTING_TEMP_TREE_H
#define TESTING_TEMP_TREE_H

#include <glib.h>
#include <glib/gstdio.h>

#include <string>

namespace test_support {

// Makes a new folder named after @pattern, which ends in "XXXXXX"; its
// path, or an empty string when it cannot be made.
inline std::string
make_temp_tree (const char *pattern)
{
  gchar *tmp = g_dir_make_tmp (pattern, nullptr);
  if (tmp == nullptr)
    return std::string ();
  std::string path = tmp;
  g_free (tmp);
  return path;
}

// Removes @path and, when it is a folder, all below it.
inline void
remove_tree (const std::string &path)
{
  GDir *dir = g_dir_open (path.c_str (), 0, nullptr);
  if (dir != nullptr)
    {
      const gchar *name;
      while ((name = g_dir_read_name (dir)) != nullptr)
        remove_tree (path + "/" + name);
      g_dir_close (dir);
      g_rmdir (path.c_str ());
    }
  else
    g_unlink (path.c_str ());
}

} // namespace test_support

#endif
