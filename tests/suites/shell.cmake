ruv_test(shell
  SOURCES
    core/KGSExeAttachmentTest.cpp
  LIBS ruv_core ZLIB::ZLIB)
