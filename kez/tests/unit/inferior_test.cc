/* Inferiors and program spaces: the inferior commands with their errors
   and warnings, losing a process, data slots, and pruning of program
   spaces.  */
#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "arch-utils.h"
#include "inferior.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "observers.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The column titles of the inferior listing. They line up with row (): two places for the marker,
// five for the number, then eighteen for each text column. The expected text is compared byte for
// byte, so the trailing blanks count.
const char header[] = "  Num  Description       Executable        \n";

// One expected line of the listing for an inferior without an executable. For (true, 1, "<null>")
// the text starts "* 1    <null>", and the description is padded to 17 places.
std::string
row (bool current, int num, const char *description)
{
  char buf[128];
  // Four blanks follow the marker here, so the number starts at index 5, which is where the second
  // substr below picks up again.
  snprintf (buf, sizeof buf, "%s    %-4d %-17s %-17s \n", current ? "*" : " ",
	    num, description, "");
  /* The first column is one wide and followed by one blank.  */
  std::string text (buf);
  return text.substr (0, 1) + " " + text.substr (5);
}

/* The warnings written since the last call, without the blank lines the
   pager puts before a warning.  */
std::string
warnings (void)
{
  // Taking the text also empties the capture, so a later call sees just what was written after
  // this one.
  std::string text = test_stderr_take ();
  std::string result;
  size_t pos = 0;
  while (pos < text.size ())
    {
      size_t end = text.find ('\n', pos);
      // A last line without a newline ends at its final character. That moves pos to the size of
      // the text and ends the loop.
      if (end == std::string::npos)
	end = text.size () - 1;
      // When end equals pos, the line holds nothing but its newline. For "\nwarning: x\n" the
      // first round adds nothing and the second adds "warning: x\n".
      if (end > pos)
	result += text.substr (pos, end - pos + 1);
      pos = end + 1;
    }
  return result;
}

// Puts a console output of its own in place of current_uiout for each test and starts from empty
// captures. TearDown makes inferior 1 and its program space current again.
class InferiorTest : public ::testing::Test
{
protected:
  struct ui_out *saved_uiout = nullptr;

  void
  SetUp () override
  {
    /* Commands that take numbers evaluate them as C expressions.  */
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    saved_uiout = current_uiout;
    current_uiout = cli_out_new (stdout_stream);
    // Drops what the set-up itself printed, so that the first comparison in a test sees its own
    // output alone.
    test_stdout_take ();
    test_stderr_take ();
  }
  void
  TearDown () override
  {
    // The output made in SetUp is destroyed while current_uiout still points to it; the saved one
    // goes back afterwards.
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
    print_inferior_events = 0;
    set_current_inferior (find_inferior_by_number (1));
    set_current_program_space (find_inferior_by_number (1)->pspace);
  }
};

TEST_F (InferiorTest, AddedInferiorsAreListedNewestFirst)
{
  // The numbers and counts expected below hold only when inferior 1 alone exists and no other
  // number has been given out, hence the process of its own.
  test_in_fresh_process ([&] () {
    EXPECT_EQ (test_command ("info inferiors"),
	       header + row (true, 1, "<null>"));
    EXPECT_EQ (test_command ("add-inferior -copies 2"),
	       "Added inferior 2\nAdded inferior 3\n");
    EXPECT_EQ (test_command ("info inferiors"),
	       header + row (false, 3, "<null>") + row (false, 2, "<null>")
		 + row (true, 1, "<null>"));
    EXPECT_EQ (test_command ("info inferiors 2"),
	       header + row (false, 2, "<null>"));
    // An unknown number in the list is no error here, unlike in the "inferior" command.
    EXPECT_EQ (test_command ("info inferiors 7"), "No inferiors.\n");
    /* Each added inferior has a program space of its own.  */
    EXPECT_NE (find_inferior_by_number (2)->pspace,
	       find_inferior_by_number (3)->pspace);
    EXPECT_EQ (program_spaces_count (), 3);
    EXPECT_EQ (inferiors_count (), 3);
  });
}

// A command line and the whole text test_command returns for it. An error message comes back in
// that text without a newline at its end.
struct command_case
{
  const char *command;
  const char *output;
};

TEST_F (InferiorTest, AddAndCloneArguments)
{
  test_in_fresh_process ([&] () {
    // The cases run in order in one process and build on each other. The commands that fail, and
    // the one with -1 copies, use up no number, so the first success makes inferior 2 and the
    // later ones 3, then 4 and 5.
    const struct command_case cases[] = {
      { "add-inferior -copies -1", "" },
      { "add-inferior foo", "Invalid argument" },
      { "add-inferior -copies", "No argument to -copies" },
      { "add-inferior -exec", "No argument to -exec" },
      { "add-inferior -bogus", "Added inferior 2\n" },
      { "clone-inferior -copies -1", "Invalid copies number" },
      { "clone-inferior 1 2", "Invalid argument" },
      { "clone-inferior 99", "Inferior ID 99 not known." },
      { "clone-inferior -copies", "No argument to -copies" },
      { "clone-inferior -bogus 2", "Added inferior 3.\n" },
      { "clone-inferior -copies 2", "Added inferior 4.\nAdded inferior 5.\n" },
    };
    for (const struct command_case &c : cases)
      EXPECT_EQ (test_command (c.command), c.output) << c.command;
    /* Commands that switch inferiors restore the current one.  */
    EXPECT_EQ (inferior_current ()->num, 1);
    EXPECT_EQ (current_program_space, inferior_current ()->pspace);
  });
}

TEST_F (InferiorTest, RemoveWarnsForCurrentActiveAndUnknownInferiors)
{
  test_in_fresh_process ([&] () {
    test_command ("add-inferior -copies 3");
    // Gives inferior 3 a process, which is what makes it active and keeps it from being removed
    // below.
    inferior_mark_appeared (find_inferior_by_number (3), 4321);
    EXPECT_EQ (test_command ("remove-inferiors"),
	       "Requires an argument (inferior id(s) to remove)");
    // A refused number doesn't end the command: 2 and 4 go although 1, 3 and 9 each draw a
    // warning. The warnings go to standard error, so the returned text is empty.
    EXPECT_EQ (test_command ("remove-inferiors 1 2-4 9"), "");
    EXPECT_EQ (warnings (),
	       "warning: Can not remove current symbol inferior 1.\n"
	       "warning: Can not remove active inferior 3.\n"
	       "warning: Inferior ID 9 not known.\n");
    EXPECT_FALSE (inferior_number_valid (2));
    EXPECT_TRUE (inferior_number_valid (3));
    EXPECT_FALSE (inferior_number_valid (4));
    /* Their program spaces went with them.  */
    EXPECT_EQ (program_spaces_count (), 2);
    EXPECT_EQ (inferior_number_of_pid (4321), 3);
    EXPECT_EQ (inferior_pid_of_number (3), 4321);
    // Inferior 2 has just been removed, and a number without an inferior gives -1.
    EXPECT_EQ (inferior_pid_of_number (2), -1);
    EXPECT_EQ (test_command ("info inferiors 3"),
	       header + row (false, 3, "process 4321"));
    inferior_exit_silent (4321);
  });
}

TEST_F (InferiorTest, SwitchingInferiors)
{
  test_in_fresh_process ([&] () {
    test_command ("add-inferior");
    EXPECT_EQ (test_command ("inferior 2"),
	       "[Switching to inferior 2 [<null>] (<noexec>)]\n");
    EXPECT_EQ (inferior_current ()->num, 2);
    EXPECT_EQ (current_program_space, inferior_current ()->pspace);
    EXPECT_TRUE (thread_id_equal (inferior_ptid, null_ptid));
    // A failed switch must leave the current inferior as it was, which the next check confirms.
    EXPECT_EQ (test_command ("inferior 5"), "Inferior ID 5 not known.");
    EXPECT_EQ (inferior_current ()->num, 2);
  });
}

TEST_F (InferiorTest, InferiorEventsAnnounceThePid)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (test_command ("show print inferior-events"),
	       "Printing of inferior events is off.\n");
    // Has to come before "add-inferior", since the announcements are off by default.
    test_command ("set print inferior-events on");
    // The event names the process id, which is 0 before there is a process, while the command's
    // own line gives the inferior's number.
    EXPECT_EQ (test_command ("add-inferior"),
	       "[New inferior 0]\nAdded inferior 2\n");
    struct inferior *inf = find_inferior_by_number (2);
    inferior_mark_appeared (inf, 99);
    inferior_exit (99);
    EXPECT_EQ (test_stdout_take (), "[Inferior 99 exited]\n");
    // The inferior outlives its process, so the same record can take a second one to test
    // detaching.
    inferior_mark_appeared (inf, 98);
    inferior_detach (98);
    EXPECT_EQ (test_stdout_take (), "[Inferior 98 detached]\n");
  });
}

TEST_F (InferiorTest, LosingAProcessKeepsTheInferior)
{
  test_in_fresh_process ([&] () {
    test_command ("add-inferior -copies 2");
    struct inferior *parent = find_inferior_by_number (2);
    struct inferior *child = find_inferior_by_number (3);
    inferior_mark_appeared (parent, 700);
    inferior_mark_appeared (child, 701);
    // The vfork relation is linked by hand on both sides, as the listing reads it from each
    // inferior separately.
    parent->vfork_child = child;
    child->vfork_parent = parent;
    EXPECT_EQ (test_command ("info inferiors 2-3"),
	       std::string (header)
		 + "  3    process 701                         "
		   "\n\tis vfork child of inferior 2\n"
		   "  2    process 700                         "
		   "\n\tis vfork parent of inferior 3\n");
    EXPECT_TRUE (inferiors_any_live ());

    // An exit code is stored beforehand so that the check below can tell that losing the process
    // clears it.
    child->has_exit_code = 1;
    child->exit_code = 3;
    // Ending the child must also clear the parent's link to it, or the parent would still name a
    // child that has no process.
    inferior_exit_silent (701);
    EXPECT_EQ (child->pid, 0);
    EXPECT_EQ (child->vfork_parent, nullptr);
    EXPECT_EQ (parent->vfork_child, nullptr);
    EXPECT_EQ (child->has_exit_code, 0);
    EXPECT_EQ (child->num, 3);
    EXPECT_EQ (test_command ("info inferiors 3"),
	       header + row (false, 3, "<null>"));

    // The parent still has process 700. Discarding takes the process away but leaves inferior 2 in
    // the list.
    inferiors_discard_all ();
    EXPECT_FALSE (inferiors_any_live ());
    EXPECT_EQ (find_inferior_by_number (2)->pid, 0);
  });
}

// Filled by the two callbacks below; the order of its entries shows that saving comes before
// freeing.
std::vector<std::string> slot_log;

// DATA must be a string ending in a null byte. For inferior 2 and "v" the entry is "save 2 v".
void
slot_save (struct inferior *inf, void *data)
{
  slot_log.push_back ("save " + std::to_string (inf->num) + " "
		      + (const char *) data);
}

void
slot_free (struct inferior *inf, void *data)
{
  slot_log.push_back ("free " + std::to_string (inf->num) + " "
		      + (const char *) data);
}

TEST_F (InferiorTest, DataSlotsAreSavedThenFreed)
{
  test_in_fresh_process ([&] () {
    /* Keys registered now have no slot in inferior 1, which exists
         already; new inferiors have them.  */
    const struct inferior_slot_key *key
      = inferior_slot_register (slot_save, slot_free);
    test_command ("add-inferior");
    struct inferior *inf = find_inferior_by_number (2);
    static char value[] = "v";
    inferior_slot_set (inf, key, value);
    // Compares pointers, not text: the slot hands back the very address that was stored. The free
    // callback therefore has nothing to release and just logs.
    EXPECT_EQ (inferior_slot_get (inf, key), value);
    inferior_slots_clear (inf);
    EXPECT_EQ (slot_log, (std::vector<std::string>{ "save 2 v", "free 2 v" }));
    EXPECT_EQ (inferior_slot_get (inf, key), nullptr);

    // Without this the entries of the first round would still stand before those of the removal.
    slot_log.clear ();
    inferior_slot_set (inf, key, value);
    // Removing an inferior runs the same two callbacks as clearing its slots by hand.
    test_command ("remove-inferiors 2");
    EXPECT_EQ (slot_log, (std::vector<std::string>{ "save 2 v", "free 2 v" }));
  });
}

// Counts the calls of note_removed, to show that pruning reports the one inferior it removes.
int removed_observed;

void
note_removed (struct inferior *)
{
  removed_observed++;
}

TEST_F (InferiorTest, ProgramSpacesArePrunedWhenUnbound)
{
  test_in_fresh_process ([&] () {
    observer_attach_inferior_removed (note_removed);
    test_command ("add-inferior -copies 2");
    EXPECT_EQ (test_command ("maint info program-spaces 9"),
	       "program space ID 9 not known.");
    std::string table = test_command ("maint info program-spaces");
    EXPECT_EQ (
      table,
      "  Id   Executable        \n"
      "  3                      \n\tBound inferiors: ID 3 (process 0)\n"
      "  2                      \n\tBound inferiors: ID 2 (process 0)\n"
      "* 1                      \n\tBound inferiors: ID 1 (process 0)\n");

    /* An inferior made automatically is pruned once it has no process, and
         its program space with it.  */
    find_inferior_by_number (3)->removable = 1;
    // Inferior 2 has no process either, but it isn't marked removable and so stays.
    inferiors_prune ();
    EXPECT_FALSE (inferior_number_valid (3));
    EXPECT_EQ (removed_observed, 1);
    EXPECT_EQ (
      test_command ("maint info program-spaces 2"),
      "  Id   Executable        \n"
      "  2                      \n\tBound inferiors: ID 2 (process 0)\n");
    EXPECT_EQ (program_spaces_count (), 2);
  });
}

// A sharing rule that says yes for every architecture, the opposite of what the default rule gives
// in this test.
int
shares_address_space (struct kezarch *)
{
  return 1;
}

/* Rebinding address spaces when the architecture's sharing rule changes,
   both ways: every program space ends with a live address space and
   every inferior with its program space's.  */
TEST_F (InferiorTest, AddressSpacesFollowTheSharingRule)
{
  test_in_fresh_process ([&] () {
    test_command ("add-inferior -copies 2");
    struct kezarch *arch = target_kezarch ();
    struct sharing_case
    {
      kezarch_has_shared_address_space_ftype *rule;
      bool shared;
    };
    // The third case repeats the first, so that the change is tested from separate spaces back to
    // a shared one too.
    const struct sharing_case cases[] = {
      { shares_address_space, true },
      { default_has_shared_address_space, false },
      { shares_address_space, true },
    };
    for (const struct sharing_case &c : cases)
      {
	set_kezarch_has_shared_address_space (arch, c.rule);
	// Rebinds the existing spaces to the rule just set.
	address_spaces_update ();
	std::vector<int> numbers;
	for (struct program_space *p = program_spaces; p != nullptr;
	     p = p->next)
	  numbers.push_back (address_space_number (p->aspace));
	// One shared address space gives 1, 1, 1 and separate ones give 1, 2, 3. The numbers start
	// again at 1 after each update instead of going on from the last.
	const std::vector<int> expected = c.shared
					    ? std::vector<int>{ 1, 1, 1 }
					    : std::vector<int>{ 1, 2, 3 };
	EXPECT_EQ (numbers, expected) << c.shared;
	for (struct inferior *inf = inferior_list; inf != nullptr;
	     inf = inf->next)
	  EXPECT_EQ (inf->aspace, inf->pspace->aspace) << inf->num;
      }
    // Puts the default rule back before the final update, so that the spaces are left bound by it.
    set_kezarch_has_shared_address_space (arch,
					  default_has_shared_address_space);
    address_spaces_update ();
  });
}

} // namespace
