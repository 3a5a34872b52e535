#pragma once
// The player's kept results on the statistics screen (an extra): the best and the last three
// runs of this route and bus, filled by the shell when the run's result is written.

constexpr int kResultsPanelLines = 4;        // the best, then the last three
constexpr int kResultsPanelLineLength = 80;  // bytes of one line, its end included

struct ResultsPanelRecord {
  bool shown = false;                                            // filled for the run on screen
  char heading[kResultsPanelLineLength] = "";                    // route and bus
  char lines[kResultsPanelLines][kResultsPanelLineLength] = {};  // empty: no such result
  char message[kResultsPanelLineLength] = "";                    // a results file set aside
};
extern ResultsPanelRecord ResultsPanel;

// The statistics screen of the extras, above the points by kind: the panel while shown.
void DrawResultsPanel();
