# moc runs only for targets whose sources declare a Q_OBJECT, Q_GADGET or
# Q_NAMESPACE (a target without one saves its moc step and an empty unit).
# Adding the first such class to a target needs a new cmake run.
function(ruv_automoc target)
  set(moc OFF)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.(h|cpp)$" AND NOT IS_ABSOLUTE "${f}")
      set(f ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endif()
    if(EXISTS "${f}" AND NOT IS_DIRECTORY "${f}")
      file(STRINGS "${f}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(hits)
        set(moc ON)
        break()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${moc})
  # The moc step only reruns for the files it parsed before: when the
  # target's list of sources changes (a new Q_OBJECT header in an existing
  # build folder), drop its stamp so it runs again.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.units)
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL "${ARGN};${moc}")
    file(WRITE ${list_file} "${ARGN};${moc}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# The layer libraries the installed programs link: in a developer's build
# (RUVELLO_SHARED_LAYERS) each layer is a shared library for the tests and a
# static one, from the same objects, for Ruvello and Ruvsetup, so that the
# installed programs are built as CI and the package build them; otherwise the
# layers are static and `<layer>_static` names the layer itself.
function(ruv_static_layers out)
  set(libs)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^ruv_" AND TARGET ${lib}_static)
      list(APPEND libs ${lib}_static)
    else()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# One library per layer folder. Sources are picked up from the folder (and
# its sub-folders, unless NO_RECURSE), so adding a unit needs no edit here.
# DEFINES are the layer's own compile definitions.
function(ruv_layer name)
  cmake_parse_arguments(L "NO_RECURSE" "" "DEPS;EXCLUDE;DEFINES" ${ARGN})
  if(L_NO_RECURSE)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|h)$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  # Every sub-folder is an include root too, so units are included by their
  # own name wherever they live inside the layer; except the register families
  # under models/, whose headers are included by path
  # ("models/<family>/Unit.h"), so that their many names never collide.
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f IN LISTS srcs)
    get_filename_component(d ${f} DIRECTORY)
    if(NOT d MATCHES "/models(/|$)")
      list(APPEND dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  ruv_static_layers(static_deps ${L_DEPS})

  if(NOT cpps)
    # A layer without units yet: an interface library, so dependants link as usual.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dirs})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    if(NOT RUVELLO_SHARED_LAYERS)
      add_library(${name}_static ALIAS ${name})
    else()
      add_library(${name}_static INTERFACE)
      target_include_directories(${name}_static INTERFACE ${dirs})
      target_link_libraries(${name}_static INTERFACE ${static_deps})
    endif()
  elseif(RUVELLO_SHARED_LAYERS)
    add_library(${name}_units OBJECT ${srcs})
    set_target_properties(${name}_units PROPERTIES POSITION_INDEPENDENT_CODE ON)
    ruv_automoc(${name}_units ${srcs})
    target_include_directories(${name}_units PUBLIC ${dirs})
    target_link_libraries(${name}_units PUBLIC ${L_DEPS})
    target_compile_definitions(${name}_units PRIVATE ${L_DEFINES})
    add_library(${name} SHARED $<TARGET_OBJECTS:${name}_units>)
    target_include_directories(${name} PUBLIC ${dirs})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}_units>)
    target_include_directories(${name}_static PUBLIC ${dirs})
    target_link_libraries(${name}_static PUBLIC ${static_deps})
  else()
    add_library(${name} STATIC ${srcs})
    ruv_automoc(${name} ${srcs})
    target_include_directories(${name} PUBLIC ${dirs})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    target_compile_definitions(${name} PRIVATE ${L_DEFINES})
    add_library(${name}_static ALIAS ${name})
  endif()
endfunction()
