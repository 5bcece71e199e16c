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
endfunction()

# One static library per layer folder. Sources are picked up from the folder
# (and its sub-folders, unless NO_RECURSE), so adding a unit needs no edit here.
function(ruv_layer name)
  cmake_parse_arguments(L "NO_RECURSE" "" "DEPS;EXCLUDE" ${ARGN})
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
  if(cpps)
    add_library(${name} STATIC ${srcs})
    ruv_automoc(${name} ${srcs})
    set(scope PUBLIC)
    # The moc step only reruns for the files it parsed before: when the
    # globbed list of units changes (a new Q_OBJECT header in an existing
    # build folder), drop its stamp so it runs again.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.units)
    set(old_list "")
    if(EXISTS ${list_file})
      file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL "${srcs}")
      file(WRITE ${list_file} "${srcs}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    endif()
  else()
    # A layer without units yet: an interface library, so dependants link as usual.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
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
  target_include_directories(${name} ${scope} ${dirs})
  target_link_libraries(${name} ${scope} ${L_DEPS})
endfunction()
