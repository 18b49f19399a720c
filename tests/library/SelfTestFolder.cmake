# Read by CTest after the library tests are discovered. The library's self-tests all work in the one
# "self test" folder beside the library file, so test processes that run them take turns instead of
# overwriting each other's scratch files.
set(selfTestRuns ${library_tests_TESTS})
list(FILTER selfTestRuns INCLUDE REGEX "SelfTest|Runner")
if(selfTestRuns)
  set_tests_properties(${selfTestRuns} PROPERTIES RESOURCE_LOCK library_self_test_folder)
endif()
