ruv_test(shell
  SOURCES
    platform/NumberTextTest.cpp
    core/KGSExeAttachmentTest.cpp
    app/VantrelEditEngineTest.cpp
    app/VantrelEditTest.cpp
    app/EffectorTest.cpp
    app/StartupTest.cpp
    app/MainMenuTest.cpp
    app/EcrGetFmTest.cpp
    app/ShellWindowsTest.cpp
  LIBS ruv_app ruv_core ZLIB::ZLIB)
