/* Runs a stub for a test: the built program, or the server in a forked
   child over the test target.  Standard error is collected, and the
   listening port is read from it.  */
#ifndef KEZSTUB_TESTS_STUB_PROCESS_H
#define KEZSTUB_TESTS_STUB_PROCESS_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class stub_process
{
public:
  ~stub_process ();

  /* Runs the program at PATH with ARGS (argv[0] excluded).  */
  bool start_program (const std::string &path,
		      const std::vector<std::string> &args);
  /* Forks and runs BODY in the child (its result is the exit status),
     with standard output and standard error collected.  */
  bool start_forked (const std::function<int ()> &body);

  /* Waits until standard error holds TEXT.  */
  bool wait_for_stderr (const std::string &text, int timeout_ms = 10000);
  /* Waits until standard output holds TEXT (what the program under the
     stub prints arrives there some time after the stop that follows).  */
  bool wait_for_stdout (const std::string &text, int timeout_ms = 10000);
  /* The port of "Listening on port N", or -1.  */
  int wait_for_port (int timeout_ms = 10000);
  /* The exit status, or -1 when the program did not end in time (it is
     then killed) or was killed by a signal.  */
  int wait_exit (int timeout_ms = 10000);

  std::string err ();
  std::string out ();
  pid_t
  pid () const
  {
    return m_pid;
  }

private:
  void start_readers (int out_fd, int err_fd);

  pid_t m_pid = -1;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::string m_err, m_out;
  std::thread m_err_reader, m_out_reader;
  bool m_reaped = false;
  int m_status = -1;
};

#endif
