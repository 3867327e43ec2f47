# The web build's unit tests (preset web-tests, build/web-tests): the rule model's and the
# preference store's, built with emcc and run by node (the toolchain's emulator), where they
# differ from the desktop's build: 32 bits, emscripten's libc++ and libc.

# node's own file system (the tests' temporary folders are real ones); main() on a thread of
# its own, so that threads the code starts can run while it waits for them; node's exit code
# is the tests'. The program is compiled at once: this emscripten's loader would fetch() the
# .wasm, which node's fetch cannot do from a file.
set(RIPEN_NODE_TEST_LINK_OPTIONS
  -pthread -fexceptions -mtail-call -sNODERAWFS=1 -sPROXY_TO_PTHREAD=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth)

# Tests that cannot run in the web build, excluded by name, each with the reason.
set(RIPEN_NODE_TESTS_EXCLUDED
  # A second process, killed with a signal: fork().
  PreferenceStoreTest.KilledWriterLeavesTheLastCommitWhole
  PreferenceStoreTest.AKillWhileThePagesChangeLeavesTheLastCommitWhole
  # Another program's read lock on the file: emscripten's POSIX locks are no locks.
  PreferenceStoreTest.AFileAnotherProgramReadsKeepsItsPagesForTheRun
  # The desktop's write-ahead log; the browser's store keeps a rollback journal, which makes no
  # file at opening for a full disk to refuse (its first commit fails instead).
  PreferenceStoreTest.FileUsesAWriteAheadLog
  PreferenceStoreTest.AStoreOnAFullDiskAtTheStartIsReadAndNotWritten
  # The pages to damage are found with SQLite's dbstat table, which the page's SQLite leaves out.
  DamagedPreferenceFile.*
)

function(ripen_node_test_program target)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/node/MissingSystemCalls.cpp)
  target_link_options(${target} PRIVATE ${RIPEN_NODE_TEST_LINK_OPTIONS})
  list(JOIN RIPEN_NODE_TESTS_EXCLUDED ":" excluded)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_FILTER "-${excluded}"
    PROPERTIES ENVIRONMENT "RIPEN_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS node)
endfunction()

ripen_test_suite(model ripen_model)
ripen_test_suite(engine/prefs ripen_engine)
