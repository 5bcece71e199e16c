#pragma once
// The polled-data screens in the program: the viewer TfrmAllPolls on the
// dispatcher's Reports command ("Polled Data"), and the automatic export
// that a replay runs after saving a poll (AutoPollExport). Safe to call twice.
void RegisterPolledDataScreens();
