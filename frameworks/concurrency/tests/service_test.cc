// Services: concurrent messages side by side, exclusive ones alone.
#include <xepradel/lomeca.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Probe {
  std::atomic<int> running{ 0 };
  std::atomic<int> max_concurrent{ 0 };
  std::atomic<int> exclusive_overlap{ 0 };
  std::atomic<int> handled{ 0 };
};

Probe *probe;

struct TestService {
  LomecaService parent;
};
typedef LomecaServiceClass TestServiceClass;
GType test_service_get_type ();
G_DEFINE_TYPE (TestService, test_service, LOMECA_TYPE_SERVICE)

void
concurrent (LomecaService *, LomecaMessage *)
{
  int now = ++probe->running;
  int seen = probe->max_concurrent.load ();
  while (
      now > seen && !probe->max_concurrent.compare_exchange_weak (seen, now))
    ;
  g_usleep (20000);
  probe->running--;
  probe->handled++;
}

void
exclusive (LomecaService *, LomecaMessage *)
{
  if (++probe->running != 1)
    probe->exclusive_overlap++;
  g_usleep (5000);
  probe->running--;
  probe->handled++;
}

void
test_service_class_init (TestServiceClass *klass)
{
  klass->handle_concurrent = concurrent;
  klass->handle_exclusive = exclusive;
}

void
test_service_init (TestService *)
{
}

bool
handled (int n)
{
  for (int i = 0; i < 500 && probe->handled.load () < n; i++)
    g_usleep (10000);
  return probe->handled.load () == n;
}

TEST (Service, ConcurrentSideBySideExclusiveAlone)
{
  g_setenv ("LOMECA_SCHED_MAX", "4", TRUE);
  LomecaScheduler *scheduler = lomeca_lfscheduler_new_full (4, 4);
  lomeca_scheduler_set_default (scheduler);
  g_object_unref (scheduler);
  Probe p;
  probe = &p;
  auto *service
      = LOMECA_SERVICE (g_object_new (test_service_get_type (), NULL));
  lomeca_service_start (service);
  EXPECT_TRUE (lomeca_service_is_started (service));
  for (int i = 0; i < 4; i++)
    {
      LomecaMessage *m = lomeca_message_new (1);
      lomeca_service_send_concurrent (service, m);
      lomeca_message_unref (m);
    }
  ASSERT_TRUE (handled (4));
  EXPECT_GE (p.max_concurrent.load (), 2);
  for (int i = 0; i < 6; i++)
    {
      LomecaMessage *m = lomeca_message_new (2);
      if (i % 2)
        lomeca_service_send_exclusive (service, m);
      else
        lomeca_service_send_concurrent (service, m);
      lomeca_message_unref (m);
    }
  ASSERT_TRUE (handled (10));
  EXPECT_EQ (p.exclusive_overlap.load (), 0);

  LomecaMessage *stat
      = LOMECA_SERVICE_GET_CLASS (service)->handle_stat (service);
  EXPECT_TRUE (lomeca_message_get_boolean (stat, "Service::Started"));
  lomeca_message_unref (stat);

  lomeca_service_stop (service);
  EXPECT_FALSE (lomeca_service_is_started (service));
  g_usleep (100000);
  LomecaMessage *late = lomeca_message_new (3);
  lomeca_service_send_concurrent (service, late);
  lomeca_message_unref (late);
  g_usleep (100000);
  EXPECT_EQ (p.handled.load (), 10);
  // Starting again attaches new receivers, which take the held message.
  lomeca_service_start (service);
  ASSERT_TRUE (handled (11));
  lomeca_service_stop (service);
  g_usleep (100000);
  g_object_unref (service);
}

} // namespace
