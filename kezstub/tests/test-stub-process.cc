/* Runs a stub for a test.  */
#include "test-stub-process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Kills and reaps a child that wait_exit has not reaped, before the joins: the readers stop only
// at end of file, which a live child would hold back. Once reaped, the pid may belong to another
// process, so m_reaped guards the kill.
stub_process::~stub_process ()
{
  if (m_pid > 0 && !m_reaped)
    {
      kill (m_pid, SIGKILL);
      waitpid (m_pid, nullptr, 0);
    }
  if (m_err_reader.joinable ())
    m_err_reader.join ();
  if (m_out_reader.joinable ())
    m_out_reader.join ();
}

void
stub_process::start_readers (int out_fd, int err_fd)
{
  // Blocks in read without the lock and takes it only to append, so the waiting methods can look
  // at the text meanwhile. Each thread uses this object and owns its FD.
  auto reader = [this] (int fd, std::string *sink) {
    char buf[4096];
    for (;;)
      {
	ssize_t n = read (fd, buf, sizeof buf);
	if (n < 0 && errno == EINTR)
	  continue;
	if (n <= 0)
	  break;
	std::lock_guard<std::mutex> g (m_lock);
	sink->append (buf, n);
	m_changed.notify_all ();
      }
    close (fd);
  };
  m_out_reader = std::thread (reader, out_fd, &m_out);
  m_err_reader = std::thread (reader, err_fd, &m_err);
}

bool
stub_process::start_program (const std::string &path,
			     const std::vector<std::string> &args)
{
  return start_forked ([&] () -> int {
    std::vector<char *> argv;
    argv.push_back (const_cast<char *> (path.c_str ()));
    for (const std::string &a : args)
      argv.push_back (const_cast<char *> (a.c_str ()));
    argv.push_back (nullptr);
    // execv returns only on failure; the message then goes to the collected standard error and 127
    // becomes the exit status.
    execv (path.c_str (), argv.data ());
    perror ("execv");
    return 127;
  });
}

bool
stub_process::start_forked (const std::function<int ()> &body)
{
  int out_pipe[2], err_pipe[2];
  if (pipe2 (out_pipe, O_CLOEXEC) != 0 || pipe2 (err_pipe, O_CLOEXEC) != 0)
    return false;
  // Text still buffered here would be copied by fork and written a second time by the child, into
  // its pipe.
  fflush (stdout);
  fflush (stderr);
  m_pid = fork ();
  if (m_pid < 0)
    return false;
  if (m_pid == 0)
    {
      dup2 (out_pipe[1], 1);
      dup2 (err_pipe[1], 2);
      close (out_pipe[0]);
      close (err_pipe[0]);
      /* A test that hangs must not leave the child behind.  */
      alarm (60);
      int status = body ();
      fflush (stdout);
      fflush (stderr);
      // _exit keeps the child from running the test program's exit handlers, and it flushes
      // nothing, hence the two calls before it.
      _exit (status);
    }
  // The parent must drop its write ends, or the readers would never see end of file.
  close (out_pipe[1]);
  close (err_pipe[1]);
  start_readers (out_pipe[0], err_pipe[0]);
  return true;
}

bool
stub_process::wait_for_stderr (const std::string &text, int timeout_ms)
{
  std::unique_lock<std::mutex> g (m_lock);
  return m_changed.wait_for (g, std::chrono::milliseconds (timeout_ms), [&] {
    return m_err.find (text) != std::string::npos;
  });
}

bool
stub_process::wait_for_stdout (const std::string &text, int timeout_ms)
{
  std::unique_lock<std::mutex> g (m_lock);
  return m_changed.wait_for (g, std::chrono::milliseconds (timeout_ms), [&] {
    return m_out.find (text) != std::string::npos;
  });
}

int
stub_process::wait_for_port (int timeout_ms)
{
  static const std::string key = "Listening on port ";
  if (!wait_for_stderr (key, timeout_ms))
    return -1;
  // The line may arrive in pieces: without waiting for its newline, "Listening on port 12"
  // followed by "34" could be read as port 12. This wait has its own TIMEOUT_MS, so the whole call
  // can take twice as long.
  std::unique_lock<std::mutex> g (m_lock);
  bool complete
    = m_changed.wait_for (g, std::chrono::milliseconds (timeout_ms), [&] {
	return m_err.find ('\n', m_err.find (key)) != std::string::npos;
      });
  if (!complete)
    return -1;
  return atoi (m_err.c_str () + m_err.find (key) + key.size ());
}

int
stub_process::wait_exit (int timeout_ms)
{
  if (m_reaped)
    return m_status;
  auto deadline = std::chrono::steady_clock::now ()
		  + std::chrono::milliseconds (timeout_ms);
  int status;
  for (;;)
    {
      pid_t r = waitpid (m_pid, &status, WNOHANG);
      if (r == m_pid)
	break;
      if (std::chrono::steady_clock::now () > deadline)
	{
	  kill (m_pid, SIGKILL);
	  waitpid (m_pid, &status, 0);
	  m_reaped = true;
	  m_status = -1;
	  return -1;
	}
      usleep (5000);
    }
  // Joining the readers makes err () and out () complete once this returns.
  m_reaped = true;
  if (m_err_reader.joinable ())
    m_err_reader.join ();
  if (m_out_reader.joinable ())
    m_out_reader.join ();
  m_status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
  return m_status;
}

std::string
stub_process::err ()
{
  std::lock_guard<std::mutex> g (m_lock);
  return m_err;
}

std::string
stub_process::out ()
{
  std::lock_guard<std::mutex> g (m_lock);
  return m_out;
}
