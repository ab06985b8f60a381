/*
 * Checks how ConsoleFeedback asks questions and shows notices, and the two ConsoleText helpers.
 * The cases vary whether input and output are terminals, --yes and quiet. They also check that an
 * over-long typed line answers one question only, and that the progress bar appears only on a
 * terminal and steps aside for notices. Each Console points a ConsoleFeedback at a temporary file
 * for output and at an in-memory stream, or /dev/null, for input. Everything written is then read
 * back from the start.
 */
#include "cli/ConsoleFeedback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/ConsoleText.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr const char* kHeader =
    "*** AT28C256 ***\n\n*** EEPROM Leertest  ***\n\nAnzahl Bytes: 32768 (0x8000)\n\n"
    "EEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
// Written instead of kHeader when nothing can be asked and quiet is off. It keeps the paragraphs
// before the last, joined by commas, without the star markers.
constexpr const char* kSummary = "AT28C256, EEPROM Leertest, Anzahl Bytes: 32768 (0x8000)\n";
// Written whenever an OK/Cancel question is cancelled for want of a terminal; quiet does not
// suppress it.
constexpr const char* kDeclined = "Keine Frage ohne Terminal: Abbrechen (--yes antwortet OK).\n";
constexpr const char* kOkPrompt = "OK oder Abbrechen [o/A]? ";
constexpr const char* kRetryPrompt = "Wiederholen oder Abbrechen [w/A]? ";

// A console whose stderr is a file and whose answers come from typed.
struct Console {
  // input is declared before in, so the string exists before fmemopen reads over its buffer, and
  // it must outlive in. An empty answer opens /dev/null instead, which is at end of input at once.
  Console(Terminal terminal, bool yes, bool quiet, const std::string& typed)
      : input(typed),
        out(std::tmpfile()),
        in(input.empty() ? std::fopen("/dev/null", "r") : fmemopen(input.data(), input.size(), "r")),
        feedback({terminal, yes, quiet}, out, in) {}
  ~Console() {
    (void)std::fclose(out);
    (void)std::fclose(in);
  }
  // A copy would close the same two streams a second time.
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Rewinds so the result holds everything written since construction. Reading leaves the position
  // at the end, so later output still appends.
  std::string Written() const {
    std::rewind(out);
    std::string text;
    for (int c = std::getc(out); c != EOF; c = std::getc(out)) text.push_back(static_cast<char>(c));
    return text;
  }

  std::string input;
  std::FILE* out;
  std::FILE* in;
  ConsoleFeedback feedback;
};

TEST(ConsoleFeedbackTest, QuestionsAndFaults) {
  const Terminal none{};
  // The first flag lets questions be typed at the console; the second marks the output as a
  // terminal, which the bar in the progress check depends on.
  const Terminal both{true, true};
  const Terminal inputOnly{true, false};
  struct Case {
    const char* name;
    Terminal terminal;
    bool yes;
    bool quiet;
    std::string typed;
    Buttons buttons;
    Answer answer;
    bool declined;
    std::string written;
  };
  const std::string header = std::string(kHeader) + "\n";
  const std::string fault = "Verifyfehler an Adresse 0x00000021\n";
  // Without a terminal, OK/Cancel is cancelled and declined unless --yes answers OK. --yes answers
  // OK without reading input, even at a terminal. A Retry/Cancel fault is cancelled but never
  // declined. At a terminal an empty line or end of input cancels, while an unknown answer writes
  // a hint and the prompt again.
  const Case cases[] = {
      {"no terminal: Cancel", none, false, false, "o\n", Buttons::kOkCancel, Answer::kCancel, true,
       std::string(kSummary) + kDeclined},
      {"no terminal, quiet", none, false, true, "", Buttons::kOkCancel, Answer::kCancel, true, kDeclined},
      {"--yes", none, true, false, "", Buttons::kOkCancel, Answer::kOk, false, kSummary},
      {"--yes at a terminal asks nothing", both, true, false, "a\n", Buttons::kOkCancel, Answer::kOk, false, kSummary},
      {"--yes, quiet", none, true, true, "", Buttons::kOkCancel, Answer::kOk, false, ""},
      {"terminal, OK", inputOnly, false, false, "o\n", Buttons::kOkCancel, Answer::kOk, false, header + kOkPrompt},
      {"terminal, ja", inputOnly, false, false, "Ja\n", Buttons::kOkCancel, Answer::kOk, false, header + kOkPrompt},
      {"terminal, Abbrechen", inputOnly, false, false, "a\n", Buttons::kOkCancel, Answer::kCancel, true,
       header + kOkPrompt},
      {"terminal, empty line", inputOnly, false, false, "\n", Buttons::kOkCancel, Answer::kCancel, true,
       header + kOkPrompt},
      {"terminal, end of input", inputOnly, false, false, "", Buttons::kOkCancel, Answer::kCancel, true,
       header + kOkPrompt + "\n"},
      {"fault without terminal: Cancel", none, true, false, "w\n", Buttons::kRetryCancel, Answer::kCancel, false,
       fault},
      {"fault at the terminal, Wiederholen", inputOnly, false, false, "w\n", Buttons::kRetryCancel, Answer::kRetry,
       false, fault + kRetryPrompt},
      {"fault at the terminal, Abbrechen", inputOnly, true, false, "A\n", Buttons::kRetryCancel, Answer::kCancel,
       false, fault + kRetryPrompt},
      {"terminal, an unknown answer is asked again", inputOnly, false, false, "x\nok\n", Buttons::kOkCancel,
       Answer::kOk, false, header + kOkPrompt + "Bitte o (OK) oder a (Abbrechen) eingeben.\n" + kOkPrompt},
      {"fault at the terminal, asked again", inputOnly, false, false, "?\n\n", Buttons::kRetryCancel,
       Answer::kCancel, false, fault + kRetryPrompt + "Bitte w (Wiederholen) oder a (Abbrechen) eingeben.\n" +
       kRetryPrompt},
      {"notice", none, false, false, "", Buttons::kOk, Answer::kOk, false, "Baustein ist leer\n"},
      {"quiet: no success notice", none, false, true, "", Buttons::kOk, Answer::kOk, false, ""},
      {"quiet: an error still shows", none, false, true, "", Buttons::kOk, Answer::kOk, false,
       "Kann Hardware nicht finden !\n"},
      {"notice with its own line ends", none, false, false, "", Buttons::kOk, Answer::kOk, false,
       "\nEEPROM gelesen\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console(c.terminal, c.yes, c.quiet, c.typed);
    // The shown text comes from the buttons: kHeader for a question, the fault line without its
    // line end for Retry/Cancel, the expected output for an OK notice.
    std::string text = kHeader;
    if (c.buttons == Buttons::kRetryCancel) text = "Verifyfehler an Adresse 0x00000021";
    if (c.buttons == Buttons::kOk) text = c.written;
    // A notice that starts with a line end is passed and written unchanged. Any other loses its
    // final line end, which MessageBox writes back: "Baustein ist leer" comes out as "Baustein ist
    // leer\n".
    if (c.buttons == Buttons::kOk && c.written.back() == '\n' && c.written.front() != '\n') {
      text = c.written.substr(0, c.written.size() - 1);
    }
    // An empty expected output is the quiet case that hides a success notice.
    if (c.buttons == Buttons::kOk && c.written.empty()) text = "Baustein ist leer";
    EXPECT_EQ(console.feedback.MessageBox(text, c.buttons), c.answer);
    EXPECT_EQ(console.feedback.Declined(), c.declined);
    EXPECT_EQ(console.Written(), c.written);
  }
}

// An answer longer than the console reads at once is one answer: its rest
// must not answer the next question.
TEST(ConsoleFeedbackTest, ALongAnswerAnswersOneQuestionOnly) {
  // 70 y's, a line end, then "a": the first question must take the whole first line as OK, leaving
  // "a" to cancel the second.
  Console console({true, false}, false, false, std::string(70, 'y') + "\n" + "a\n");
  EXPECT_EQ(console.feedback.MessageBox(kHeader, Buttons::kOkCancel), Answer::kOk);
  EXPECT_EQ(console.feedback.MessageBox("Verifyfehler an Adresse 0x00000021", Buttons::kRetryCancel), Answer::kCancel);
  EXPECT_EQ(console.Written(), std::string(kHeader) + "\n" + kOkPrompt + "Verifyfehler an Adresse 0x00000021\n" +
                                   kRetryPrompt);
}

TEST(ConsoleFeedbackTest, TheBarShowsOnATerminalOnlyAndGivesWayToNotices) {
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal);
    Console console({false, terminal}, false, false, "");
    Session session(console.feedback);
    session.device.MemorySize = 1000;
    // With MemorySize 1000 and kChipSize, position 25 of 50 is drawn as 500 of 1000 bytes.
    console.feedback.Attach(session, ConsoleFeedback::RunBytes::kChipSize);
    console.feedback.SetStatusText("Leertest");
    console.feedback.SetProgressRange(50);
    console.feedback.SetProgressPosition(25);
    // A notice mid-run clears the bar, prints its line and redraws the bar.
    console.feedback.PlainNotice("Mitten drin");
    console.feedback.SetProgressPosition(0);
    const std::string written = console.Written();
    if (!terminal) {
      EXPECT_EQ(written, "Mitten drin\n");
      continue;
    }
    const std::string bar = ProgressLine("Leertest", 25, 50, 1000, 0.0);
    // Each redraw begins with a carriage return and the erase-line sequence, four characters. The
    // comparison stops before " noch" because the time left depends on the clock.
    EXPECT_EQ(written.substr(0, 4 + bar.find(" noch")), "\r\033[K" + bar.substr(0, bar.find(" noch")));
    EXPECT_NE(written.find("\r\033[KMitten drin\n\r\033[KLeertest ["), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 4), "\r\033[K");  // cleared when the loop ends
  }
}

// The bar has 30 cells; filled cells and bytes take the share position/range. 5/50 of 524288 gives
// 52428, fraction dropped, and 3 cells. The time left is elapsed × (range − position) / position,
// so 60 s at 5/50 leaves 540 s, shown as 9:00.
TEST(ConsoleTextTest, ProgressLine) {
  EXPECT_EQ(ProgressLine("Leertest", 0, 50, 32768, 0.0),
            "Leertest [..............................] 0/32768 Bytes   0 % noch --:--");
  EXPECT_EQ(ProgressLine("Leertest", 25, 50, 32768, 10.0),
            "Leertest [###############...............] 16384/32768 Bytes  50 % noch 0:10");
  EXPECT_EQ(ProgressLine("Speichere Bausteindaten", 5, 50, 524288, 60.0),
            "Speichere Bausteindaten [###...........................] 52428/524288 Bytes  10 % noch 9:00");
  // A position past the range shows a full bar. A range or position of 0 shows 0 bytes and --:--.
  EXPECT_EQ(ProgressLine("Prüfe Bausteininhalt", 60, 50, 100, 2.0),
            "Prüfe Bausteininhalt [##############################] 100/100 Bytes 100 % noch 0:00");
  EXPECT_EQ(ProgressLine("", 3, 0, 100, 2.0), " [..............................] 0/100 Bytes   0 % noch --:--");
}

// With more than one paragraph the last is dropped, and leading blank lines are skipped:
// "\nOben\n\nUnten\n" gives "Oben".
TEST(ConsoleTextTest, OneLineSummaryOfAQuestion) {
  struct Case {
    const char* text;
    const char* summary;
  };
  const Case cases[] = {
      {kHeader, "AT28C256, EEPROM Leertest, Anzahl Bytes: 32768 (0x8000)"},
      {"*** X ***\n\n*** EEPROM prüfen (BIN) ***\n\nAnzahl Bytes: 8 (0x8)\n\nHöchste Adresse: 7 (0x7)\n\n"
       "EEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel",
       "X, EEPROM prüfen (BIN), Anzahl Bytes: 8 (0x8), Höchste Adresse: 7 (0x7)"},
      {"Eine Zeile", "Eine Zeile"},
      {"\nOben\n\nUnten\n", "Oben"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OneLineSummary(c.text), c.summary);
  }
}

}  // namespace

}  // namespace zevode
