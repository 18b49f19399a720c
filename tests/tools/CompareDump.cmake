# Runs dataset_dump on one dataset and compares what it prints with the pinned result.
#   cmake -DTOOL=<dataset_dump> -DDATASET=<file> -DOPTIONS="<options>" -DGOLDEN=<json> -DOUTPUT=<json> -P CompareDump.cmake
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(COMMAND "${TOOL}" ${options} "${DATASET}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dataset_dump ${OPTIONS} ${DATASET} ended with ${result}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${GOLDEN}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${GOLDEN}")
endif()
