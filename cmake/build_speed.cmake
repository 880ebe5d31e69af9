# Build speed. Included by the top-level CMakeLists.txt before any target.
#
# - A compiler cache when one is installed (the launcher also sets its base folder, so a second
#   clone on the same machine reuses what the first compiled).
# - Precompiled headers (TAGO_PCH, off by default, see below): the standard, Qt and GoogleTest
#   headers nearly every file includes are parsed once per set instead of once per file. Three sets, each compiled once in a home target
#   and reused by every target of its kind (same compiler flags everywhere: -fPIC, C++20):
#   Qt Core only, Qt Widgets, and tests (Widgets + GoogleTest). A target gets the widest set
#   whose libraries it links anyway, so no file sees a declaration its target would not have.

option(TAGO_CCACHE "Compile through ccache when it is installed" ON)
# Off by default: with the headers precompiled, GCC 12 reports -Warray-bounds false positives
# inside the standard library's string copies (suppressed as system-header warnings without
# them), and the build must stay free of warnings. Saves about a quarter of the compile time.
option(TAGO_PCH "Precompile the headers every target uses" OFF)

if(TAGO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(TAGO_CCACHE_PROGRAM ccache)
  if(TAGO_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${TAGO_CCACHE_PROGRAM}")
  endif()
endif()

set(TAGO_PCH_CORE
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set> <string>
  <string_view> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString>
  <QStringList> <QTimer> <QVariant>)
set(TAGO_PCH_WIDGETS ${TAGO_PCH_CORE}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QHeaderView>
  <QKeyEvent> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QTableWidget>
  <QVBoxLayout> <QWidget>)
set(TAGO_PCH_TESTS ${TAGO_PCH_WIDGETS} <gtest/gtest.h>)

# True in ${out} when ${target} links ${wanted}, directly or through the libraries it links.
function(_tago_links target wanted out)
  set(seen)
  set(todo ${target})
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(libs)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    foreach(lib ${libs})
      # $<LINK_ONLY:x> and other wrappers name the library inside.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(NOT lib MATCHES "^\\$<")
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_tago_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _tago_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_tago_pch_home name libs headers)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/${name}.cpp "// The home of a set of precompiled headers.\n")
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${libs})
  target_precompile_headers(${name} PRIVATE ${headers})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# Called once every target exists (deferred to the end of the top-level file).
function(tago_precompile_headers)
  if(NOT TAGO_PCH OR TAGO_FUZZ)
    return()
  endif()
  _tago_targets_below(${PROJECT_SOURCE_DIR} targets)
  _tago_pch_home(tago_pch_core "Qt6::Core" "${TAGO_PCH_CORE}")
  _tago_pch_home(tago_pch_widgets "Qt6::Widgets" "${TAGO_PCH_WIDGETS}")
  if(TARGET GTest::gtest)
    _tago_pch_home(tago_pch_tests "Qt6::Widgets;GTest::gtest" "${TAGO_PCH_TESTS}")
  endif()
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    if(NOT sources MATCHES "\\.cpp")
      continue()
    endif()
    _tago_links(${t} Qt6::Core core)
    if(NOT core)
      continue()
    endif()
    _tago_links(${t} Qt6::Widgets widgets)
    _tago_links(${t} GTest::gtest gtest)
    if(widgets AND gtest AND TARGET tago_pch_tests)
      target_precompile_headers(${t} REUSE_FROM tago_pch_tests)
    elseif(widgets)
      target_precompile_headers(${t} REUSE_FROM tago_pch_widgets)
    else()
      target_precompile_headers(${t} REUSE_FROM tago_pch_core)
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tago_precompile_headers)
