# The tests of the browser build, run by ctest in the web build folder: the unit tests under node,
# the headless level under node against the desktop binary's store, and the page in headless
# Chromium. Included from tests/CMakeLists.txt with test_sources set.

# Left out under node, by name: what needs more than one thread or process (there is neither).
set(web_left_out_files
  "/e2e/"                                           # each runs the game binary as a child process
  "/cmake/"                                         # runs cmake as a child process
  "/platform/prefs/file_pref_store_crash_test\\.cpp$"  # kills a forked child at each save step
  "/shop/purchase_crash_test\\.cpp$"                # the same, at each step of a purchase
  "/support/run_game\\.cpp$")                       # forks the game binary
set(web_left_out_tests
  SampleRingTest.AWriterAndAReaderOnTwoThreadsLoseNothing
  SoundBankAhead.ThreadsAskingTogetherShareOneMaking  # two threads ask for one clip at once
  SdlAudioTest.OpensOnTheDummyDriverAndTakesSamplesUpToItsDelay  # SDL mixes on a thread of its own
  SdlEventsTest.*  # SDL's browser port starts its events from the page (navigator), which node lacks
  SdlVideoHoldTest.*  # SDL's browser video starts from the page's screen, which node lacks
  # A FIFO, the pipe between two processes: emscripten's file system makes a plain file instead.
  LogFile.ALinkOrAFifoAtItsNameIsRefusedAndLeftWhereItIs
  SettingsFile.OnlyARegularFileWithinItsBoundIsRead
  HostilePrefFile.OnlyRegularFilesOfSaneSizeAreRead
  PrizePanelTest.APrizeIsPaidOnceWhenTheProcessIsKilledRightAfterThePayment)  # a forked child killed
foreach(pattern IN LISTS web_left_out_files)
  list(FILTER test_sources EXCLUDE REGEX "${pattern}")
endforeach()
# The engine alone, as on the desktop: a binary of its own that links no game code.
set(engine_alone_sources ${test_sources})
list(FILTER engine_alone_sources INCLUDE REGEX "/platform/engine_alone_test\\.cpp$")
list(FILTER test_sources EXCLUDE REGEX "/platform/engine_alone_test\\.cpp$")

# Paths of this checkout and build go only to the support file that hands them out.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/support/source_tree.cpp PROPERTIES COMPILE_DEFINITIONS
  "HF_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\";HF_GAME_BINARY=\"$<TARGET_FILE:hornfield>\";HF_CMAKE_COMMAND=\"${CMAKE_COMMAND}\";HF_BUILD_DIR=\"${CMAKE_BINARY_DIR}\"")

add_executable(hornfield_tests ${test_sources})
target_link_libraries(hornfield_tests PRIVATE hf_app GTest::gtest GTest::gmock)
target_include_directories(hornfield_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(hornfield_tests PRIVATE ${HF_WEB_NODE_LINK})
add_executable(hornfield_engine_tests ${engine_alone_sources})
target_link_libraries(hornfield_engine_tests PRIVATE hf_platform hf_backend_headless GTest::gtest_main)
target_include_directories(hornfield_engine_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(hornfield_engine_tests PRIVATE ${HF_WEB_NODE_LINK})
list(JOIN web_left_out_tests ":" left_out)
add_test(NAME web_engine_alone_tests COMMAND node $<TARGET_FILE:hornfield_engine_tests>
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME web_unit_tests COMMAND node $<TARGET_FILE:hornfield_tests> --gtest_filter=-${left_out}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# The node and browser checks need the desktop binary (HF_NATIVE_GAME, which scripts/web.sh --test
# sets) and the node packages of scripts/package.json (which it installs).
add_test(NAME web_level_under_node
  COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/level_under_node.test.mjs
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME web_page_in_chromium
  COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/page_in_chromium.test.mjs
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME web_page_start_failures
  COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/page_start_failures.test.mjs
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
# The page's server on a folder of its own (sirv from scripts/package.json).
add_test(NAME web_serve
  COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/web_serve.test.mjs
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(web_level_under_node web_page_in_chromium web_page_start_failures PROPERTIES
  ENVIRONMENT "HF_WEB_BUILD=${CMAKE_BINARY_DIR}")
