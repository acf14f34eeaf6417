# zelora_add_test(NAME SOURCES file... LIBS target... [QT] [LABELS label...])
#
# One GoogleTest executable, registered with CTest test by test. QT links the shared test main that
# creates a QApplication (offscreen unless QT_QPA_PLATFORM says otherwise); without it gtest_main runs.
# Every test gets the source's shared test data directory as ZELORA_TESTDATA and the project's test
# fixtures as ZELORA_FIXTURES.
function(zelora_add_test name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock)
    # Tests name their shared files from the top of the tree ("tests/scene/scene_fixture.h").
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE zelora_test_main Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_compile_definitions(${name} PRIVATE
        ZELORA_TESTDATA="${ZELORA_TESTDATA_DIR}"
        ZELORA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        ZELORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Empty property values would shift the PROPERTIES list, so pass only the ones that are set.
    set(properties TIMEOUT 300)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    if("x11" IN_LIST ARG_LABELS OR "orca" IN_LIST ARG_LABELS)
        # x11: these share the suite's one X display, and windows of a parallel test could cover
        # theirs. orca: the screen reader refuses to start while another one of the user runs.
        list(APPEND properties RUN_SERIAL TRUE)
    endif()
    if(ARG_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()
