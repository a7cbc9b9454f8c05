/*
 * Finds places where a statement's wording is likely to mislead and prints one warning for each.
 * StatementTraps compares a statement as written with an upper-cased copy and returns notes
 * without printing. Notes reach Report by two gates: Warn, for running statements, and NoteTrap,
 * for lines being checked. Report drops repeats through the set kept in the interpreter's warning
 * state, then fills in the kind's message from a table.
 */
#include "interp/diag/warnings.h"

#include <array>

#include "common/cp437.h"
#include "host/host.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/core/statements.h"
#include "interp/core/walk.h"
#include "platform/charset.h"

namespace interp {
namespace {

// What each kind says: what the rule does, then how to write what was probably
// meant. "@" stands for what was written, "#" for the hint's own text.
struct TrapText {
  Trap trap;
  std::string_view rule;
  std::string_view hint;
};

// Searched by kind, so the order of rows is free, but a new Trap needs a row here or it is
// reported with the first row's words. An empty hint leaves out the second half of the message.
constexpr TrapText kTrapTexts[] = {
    {Trap::GetName, "GET @: the answer goes to a variable named @",
     "write GET # ! to end the line after it"},
    {Trap::MinusDropped,
     "@: a minus sign before a name or a bracket is dropped, so this is # itself", "write 0 - #"},
    {Trap::NumberWithE,
     "@: a number stops at E, and what follows is read as a name that takes its place", "write #"},
    {Trap::RemoveTakesAll,
     "@: \"-\" removes all the rest as one text, \"!\" included, so no line ends",
     "put ! in a SAY of its own"},
    {Trap::Capitals, "@: this form is understood in capitals only", "write #"},
    {Trap::Total,
     "@ adds elements 1 to the first dimension: element 0 is left out, and of a "
     "two-index array only the elements whose second index is 0",
     "add the elements in a LOOP"},
    {Trap::LostCaller,
     "PRETEND TO in a subprogram that another subprogram called: only one way back "
     "is kept, so the rest of the first caller will not run",
     "call subprograms from the main program, or at most two deep"},
    {Trap::OutsideArray,
     "@ lies outside PREPARE #: it reads or writes the place of another element", ""},
    {Trap::Background, "USE BACKGROUND @ acts as # on the text screen",
     "use a background of 0 to 7"},
};

const TrapText& TextOf(Trap trap) {
  for (const TrapText& t : kTrapTexts) {
    if (t.trap == trap) return t;
  }
  return kTrapTexts[0];
}

// Works in one pass over the template, so an "@" or "#" inside the inserted detail or hint is
// copied as it is and not expanded again.
std::string Filled(std::string_view text, const TrapNote& note) {
  std::string out;
  for (char c : text) {
    if (c == '@') {
      out += note.detail;
    } else if (c == '#') {
      out += note.hint;
    } else {
      out += c;
    }
  }
  return out;
}

void Report(Interpreter& in, int line, const TrapNote& note) {
  WarningState& w = in.warnings;
  // The key is line and kind without the detail: a second trap of the same kind on one line stays
  // silent even when it names something else.
  if (!w.seen.emplace(line, note.trap).second) return;
  const TrapText& t = TextOf(note.trap);
  // A line typed in Immediate mode has no number.
  std::string place = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
  std::string message = "warning: " + place + Filled(t.rule, note);
  if (!t.hint.empty()) message += "; " + Filled(t.hint, note);
  // Converted last, since the detail may hold program text in code page 437.
  host::Diagnostic(platform::charset::Utf8FromCp437(message));
}

// ---- The forms matched in capitals only.

struct CapitalForm {
  std::string_view statement;  // the statement's keyword, as the executor tests it
  bool trimmed;                // whether the statement trims its text before the test
  std::string_view form;       // what must stand there as written
};

constexpr CapitalForm kCapitalForms[] = {
    {"STRING ", true, "UPPER "}, {"STRING ", true, "LENGTH "}, {"DRAW ", false, "REFRESH SCREEN"},
    {"LOAD ", false, "SPRITE "}, {"SOUND ", true, "WAV"},      {"", false, "RESOURCE"},
    {"", false, "SKIP TO "},
};

void AddCapitalForms(std::string_view s, std::string_view u, std::vector<TrapNote>& notes) {
  for (const CapitalForm& f : kCapitalForms) {
    // An empty keyword matches every statement, so those forms are tested at the very start of the
    // text.
    if (u.substr(0, f.statement.size()) != f.statement) continue;
    std::string_view a = s.substr(f.statement.size());
    if (f.trimmed) a = common::TrimLeft(a);
    if (!common::StartsWithUpper(a, f.form) || a.substr(0, f.form.size()) == f.form) continue;
    // The pointer difference counts the keyword and any blanks trimmed after it. For "LOAD sprite
    // 1" it is 5, plus 7 for the form gives 12, so the note quotes "LOAD sprite" and hints "LOAD
    // SPRITE".
    std::size_t end = std::size_t(a.data() - s.data()) + f.form.size();
    notes.push_back({Trap::Capitals, std::string(common::Trim(s.substr(0, end))),
                     std::string(common::Trim(std::string(f.statement) + std::string(f.form)))});
  }
}

// IF condition DO statement is one line only as "IF " and " DO " in capitals.
void AddOneLineIf(std::string_view s, std::string_view u, std::vector<TrapNote>& notes) {
  if (u.substr(0, 3) != "IF ") return;
  // A DO inside a quoted text does not make the statement a one-line IF.
  std::size_t do_at = TextOutsideQuotes(u).find(" DO ");
  if (do_at == std::string::npos) return;
  if (s.substr(0, 3) == "IF " && s.find(" DO ") != std::string_view::npos) return;
  notes.push_back({Trap::Capitals, "if ... do", "IF ... DO"});
}

// DRAW TRIANGLE (x1, y1) TO (x2, y2) TO (x3, y3): each TO in capitals.
void AddTriangleTo(std::string_view s, std::string_view u, std::vector<TrapNote>& notes) {
  if (u.substr(0, 5) != "DRAW " || common::TrimLeft(u.substr(5)).substr(0, 8) != "TRIANGLE") {
    return;
  }
  std::size_t start = u.find("TRIANGLE");
  for (std::size_t at = u.find(") TO ", start); at != std::string_view::npos;
       at = u.find(") TO ", at + 1)) {
    // The match begins at the bracket, so the word TO as written starts two characters later. The
    // first one not in capitals is noted and ends the search, because one note covers the
    // statement.
    if (s.substr(at + 2, 3) == "TO ") continue;
    notes.push_back(
        {Trap::Capitals, "DRAW TRIANGLE ... " + std::string(s.substr(at + 2, 2)), "TO"});
    return;
  }
}

}  // namespace

int PlaceOfStatement(const Interpreter& in) {
  const HowToContext& c = in.context;
  if (InBody(in) && c.how_to_number >= 1 && c.how_to_number <= in.how_to.count) {
    return in.how_to.subprograms[std::size_t(c.how_to_number)].header_line + c.how_to_line;
  }
  return in.current_line;
}

void Warn(Interpreter& in, const TrapNote& note) {
  if (in.warnings.enabled) Report(in, PlaceOfStatement(in), note);
}

void NoteTrap(Interpreter& in, const TrapNote& note) {
  // The line stays 0 until CheckProgram sets it for its first statement, so notes made during
  // loading are dropped here.
  if (in.warnings.checking && in.warnings.checking_line > 0)
    Report(in, in.warnings.checking_line, note);
}

std::vector<TrapNote> StatementTraps(std::string_view s) {
  std::vector<TrapNote> notes;
  // Positions found in the upper-cased copy are used to cut the original, so both must keep the
  // same length.
  std::string u = common::UpperCase(s);
  if (u.substr(0, 3) == "GET") {
    std::string name = GetVariableName(u);
    std::string_view meant = name;
    while (!meant.empty() && meant.back() == '!') meant.remove_suffix(1);
    // For the name "X!" the hint is "X", giving "write GET X ! to end the line after it". A name
    // made only of "!" leaves nothing to suggest and is passed over. The name is copied into the
    // note, not moved, because the hint is still a view into it.
    if (!meant.empty() && meant.size() < name.size())
      notes.push_back({Trap::GetName, name, std::string(meant)});
  }
  AddCapitalForms(s, u, notes);
  AddOneLineIf(s, u, notes);
  AddTriangleTo(s, u, notes);
  return notes;
}

}  // namespace interp
