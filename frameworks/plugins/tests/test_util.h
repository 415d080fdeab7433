// Shared helpers of the plug-in framework tests.
#pragma once

#include <xenupra/lotrem.h>

#include <glib/gstdio.h>

#include <string>

// A private temporary directory, removed with everything in it.
class TempDir {
public:
  TempDir () : path_ (g_dir_make_tmp ("xenupra-XXXXXX", nullptr))
  {
  }
  ~TempDir ()
  {
    // Must come before the free, as it still uses the path.
    remove_tree (path_);
    g_free (path_);
  }
  const char *
  path () const
  {
    return path_;
  }
  std::string
  file (const std::string &name) const
  {
    // Only builds the name and creates nothing, so it also serves for files meant to be missing.
    return std::string (path_) + "/" + name;
  }
  std::string
  write (const std::string &name, const std::string &text) const
  {
    std::string full = file (name);
    // Creates missing parents, so a name such as "sub/doc.xml" works too.
    char *dir = g_path_get_dirname (full.c_str ());
    g_mkdir_with_parents (dir, 0700);
    g_free (dir);
    g_file_set_contents (full.c_str (), text.c_str (), (gssize) text.size (), nullptr);
    return full;
  }

private:
  static void
  remove_tree (const char *path)
  {
    // A symbolic link is removed as a link and not followed, which keeps the deletion inside the
    // tree.
    if (g_file_test (path, G_FILE_TEST_IS_DIR) && !g_file_test (path, G_FILE_TEST_IS_SYMLINK))
      {
        GDir *dir = g_dir_open (path, 0, nullptr);
        const char *name;
        while (dir && (name = g_dir_read_name (dir)))
          {
            char *child = g_build_filename (path, name, nullptr);
            remove_tree (child);
            g_free (child);
          }
        if (dir)
          g_dir_close (dir);
      }
    // Children are gone by now, so this removes an emptied directory as well as a file.
    g_remove (path);
  }
  char *path_;
};

inline std::string
error_text ()
{
  // No error text and an empty one both give an empty string.
  char *text = lotrem_dup_error_string ();
  std::string result = text ? text : "";
  g_free (text);
  return result;
}
