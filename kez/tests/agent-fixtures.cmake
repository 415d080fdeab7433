# The program the agent-expression and tracing tests work on, built
# position-dependent and position-independent.
set(KEZ_AGENT_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/agent-fixtures)
set(agent_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/agent/agent.c)
add_custom_command(
  OUTPUT ${KEZ_AGENT_FIXTURES}/agent ${KEZ_AGENT_FIXTURES}/agent-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_AGENT_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_AGENT_FIXTURES}/agent
	  ${agent_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_AGENT_FIXTURES}/agent-pie
	  ${agent_src}
  DEPENDS ${agent_src}
  VERBATIM)
# Locals and arguments, unoptimised and optimised.
set(agent_locals_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/agent/locals.c)
set(agent_locals_programs)
foreach(opt O0 O2)
  add_custom_command(
    OUTPUT ${KEZ_AGENT_FIXTURES}/locals-${opt}
	   ${KEZ_AGENT_FIXTURES}/locals-${opt}-pie
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_AGENT_FIXTURES}
    COMMAND gcc -g -gdwarf-4 -${opt} -no-pie
	    -o ${KEZ_AGENT_FIXTURES}/locals-${opt} ${agent_locals_src}
    COMMAND gcc -g -gdwarf-4 -${opt} -fPIE -pie
	    -o ${KEZ_AGENT_FIXTURES}/locals-${opt}-pie ${agent_locals_src}
    DEPENDS ${agent_locals_src}
    VERBATIM)
  list(APPEND agent_locals_programs ${KEZ_AGENT_FIXTURES}/locals-${opt}
       ${KEZ_AGENT_FIXTURES}/locals-${opt}-pie)
endforeach()
add_custom_target(kez_agent_fixtures ALL
  DEPENDS ${KEZ_AGENT_FIXTURES}/agent ${KEZ_AGENT_FIXTURES}/agent-pie
	  ${agent_locals_programs})
set_property(TEST kez_e2e_agent kez_e2e_agent_locals kez_e2e_save_breakpoints kez_e2e_tracepoints
  kez_e2e_trace_runs kez_e2e_static_markers kez_e2e_mi_stack
  APPEND PROPERTY
  ENVIRONMENT
  "KEZ_AGENT_FIXTURES=${KEZ_AGENT_FIXTURES};KEZSTUB=$<TARGET_FILE:kezstub>")
# kezstub's own program with the in-process agent linked in, for the
# marker queries kezstub hands to the agent.
set_property(TEST kez_e2e_static_markers APPEND PROPERTY ENVIRONMENT
  "KEZSTUB_AGENT_FX=$<TARGET_FILE:kezstub_agent_fx>")
