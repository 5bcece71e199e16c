# Every window of the program on a screen of 1,024 x 768, as a shop owner
# meets it: in view, with help, saying what is wrong, and left as it is by
# what is no conversation of the data-exchange socket.
ruv_test(windows
  SOURCES
    app/dataexchange/ConversationStartTest.cpp
  LIBS ruv_app)
