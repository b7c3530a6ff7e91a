# Compiles SOURCE with CASE defined and expects the compiler to refuse it with a message matching
# EXPECT; without CASE the same source must compile, so the refusal comes from that case alone.
# Run as: cmake -DCOMPILER=... -DSOURCE=... -DINCLUDE=... -DCASE=... -DEXPECT=... -P this file
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE} ${SOURCE}
  RESULT_VARIABLE plainResult OUTPUT_VARIABLE plainOutput ERROR_VARIABLE plainOutput)
if(NOT plainResult EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile without a case:\n${plainOutput}")
endif()
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE} -D${CASE} ${SOURCE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${CASE}: compiled, but must not")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "${CASE}: refused, but not with \"${EXPECT}\":\n${output}")
endif()
