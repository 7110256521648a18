// The modal "Simplify" dialog (F8): the moves that apply to one connected
// component of the view's spine, one entry per move and 2-cell, with the move
// the automatic simplification would take as the default button. Each move
// made replaces the document text by its report and the spine, and the list
// is built again.
//
// "Search For Normal Surfaces" searches the current component for normal
// tori on the worker thread; each torus found is added to the list as a
// cutting along it. While it runs, every other action first asks whether to
// end it; closing the dialog ends it and waits for the worker.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "moves/simplify_move_list.h"
#include "shell/options.h"

class QLabel;
class QListWidget;
class QPushButton;
class TSpine;
class TSpineTextView;
class TTaskRunner;

class TSimplifyDlg : public QDialog {
 public:
  // The view's spine must be parsed, thickened and checked for moves. The
  // search runs on the runner's worker. Every action that reads or changes
  // the spine installs the document's heap context first: the spine's object
  // managers are registered there, and the moves find an object's manager
  // (a thick edge's, say) only through it.
  TSimplifyDlg(TSpineTextView& view, const TOptionValues& options, TTaskRunner& runner,
                  QWidget* parent = nullptr);
  ~TSimplifyDlg() override;

  QListWidget* List() const { return list_; }
  QPushButton* DefaultButton() const { return defaultButton_; }
  QPushButton* NextComponentButton() const { return nextButton_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* SearchButton() const { return searchButton_; }
  bool Searching() const { return searching_; }
  const TSimplifyMoveList& Moves() const { return moves_; }

  // The actions of the list and the buttons. Each first asks, while the
  // search runs, whether to end it (ConfirmStopSearch); Cancel drops it.
  // "Make Selected" (and a double click): the move of the selected entry.
  void OnOK();
  // The selection changed: only the question.
  void OnSelChange();
  // The default button: the move the automatic simplification would make.
  void OnMakeDefault();
  // "Make All": the default moves of the view.
  void OnMakeAll();
  // "Next Connected Component": the next component of the chain, after the
  // last one the first again; its cell reductions are made first.
  void OnNextComponent();
  // "Search For Normal Surfaces": starts the search, or ends a running one.
  void OnNormalSurfaces();
  // The dialog's status line; the search's progress comes here.
  void SetStatusText(const QString& text);

 private:
  // Builds the list of the current component's moves again.
  void FillMoveList();
  // With a search running: asks whether to end it ("Terminate searching for
  // normal surfaces?"); OK ends it and gives true, Cancel false.
  bool ConfirmStopSearch();
  void StopSearch();
  // The body of the search, on the worker: the normal tori of the component,
  // each handed to the list as it is found.
  void SearchNormalSurfaces(TSpine& component, bool mayChooseDefault, unsigned generation);
  void StartSearch();
  // Selects a row of the list for the program, not for the user: no
  // question is asked.
  void SelectRow(int row);
  // On the user interface thread: a torus found by the search of the given
  // generation (a torus of an ended search is dropped).
  void AddTorus(unsigned generation, std::vector<std::uint8_t> plates, const std::string& text, bool makeDefault);
  void SearchEnded(unsigned generation, const std::string& message, bool notSpecial);
  void MakeMove(int k);
  // Shows the composed report as the document text.
  void ShowReport(const std::string& text);

  TSpineTextView& view_;
  const TOptionValues& options_;
  TTaskRunner& runner_;
  TSimplifyMoveList moves_;
  QListWidget* list_ = nullptr;
  QPushButton* defaultButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* searchButton_ = nullptr;
  bool searching_ = false;
  // Set while the search button's action runs: a second press is ignored and
  // status texts do not reach the status line meanwhile.
  bool searchButtonBusy_ = false;
  // Set while the program changes the list's selection.
  bool selectingForProgram_ = false;
  // Raised whenever a search ends or the list is rebuilt: what an earlier
  // search still has on its way is dropped.
  unsigned searchGeneration_ = 0;
};
