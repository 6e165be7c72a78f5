# What of the host stand-in a product source can include: its TOOLKIT and
# Win32 declarations, and neither its internals, nor its test hooks, nor the
# file reader it shares with the host program. Each
# probe is a one-line source of the add-in's core library, built on demand
# by its test; the allowed ones show that the probe itself builds.
function(toolkit_boundary_probe name header outcome)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/toolkit_boundary/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE vlr_creo_core)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${name})
  # One at a time: each runs the build tool on the shared build tree.
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK build_tree WILL_FAIL $<STREQUAL:${outcome},fails>)
endfunction()

toolkit_boundary_probe(ToolkitBoundary.DeclarationsBuild "protk/ProWindow.h" builds)
toolkit_boundary_probe(ToolkitBoundary.Win32DeclarationsBuild "win32/commdlg.h" builds)
toolkit_boundary_probe(ToolkitBoundary.TestHooksFail "protk_testing/ProHostTesting.h" fails)
toolkit_boundary_probe(ToolkitBoundary.TestHooksBySourcePathFail
                       "platform/toolkit/testing/protk_testing/ProHostTesting.h" fails)
toolkit_boundary_probe(ToolkitBoundary.InternalsFail "call/HostCall.h" fails)
toolkit_boundary_probe(ToolkitBoundary.InternalsBySourcePathFail "platform/toolkit/src/call/HostError.h" fails)
toolkit_boundary_probe(ToolkitBoundary.SharedFileReaderFails "platform_files/RegularFile.h" fails)
