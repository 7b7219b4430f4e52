// A platform for the window tests: message boxes are recorded, file dialogs, the clipboard, the
// colour dialog and the column chooser answer from a script, and nothing ever blocks.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog/ColumnChooser.h"
#include "ui/platform/PlatformServices.h"

class CScriptedPlatform final : public IPlatform {
  public:
    struct Message {
        std::string text;
        MessageIcon icon;
        bool operator==(const Message&) const = default;
    };

    CScriptedPlatform() { m_pPrevious = SetPlatform(this); }
    ~CScriptedPlatform() override { SetPlatform(m_pPrevious); }
    CScriptedPlatform(const CScriptedPlatform&) = delete;
    CScriptedPlatform& operator=(const CScriptedPlatform&) = delete;

    void MessageBox(QWidget*, const std::string& text, MessageIcon icon) override {
        messages.push_back({text, icon});
    }
    // Records the question among the messages; answers from yesNoAnswers, No when none is left.
    bool AskYesNo(QWidget*, const std::string& text) override {
        messages.push_back({text, MessageIcon::None});
        ++questions;
        if (yesNoAnswers.empty()) return false;
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    std::optional<FileDialogAnswer> GetOpenFileName(QWidget*, const FileDialogOptions& options) override {
        lastOpenOptions = options;
        return Next(openAnswers);
    }
    std::optional<FileDialogAnswer> GetSaveFileName(QWidget*, const FileDialogOptions& options) override {
        lastSaveOptions = options;
        return Next(saveAnswers);
    }
    ClipboardText GetClipboardText() override { return clipboardIn; }
    bool SetClipboardText(const std::string& text) override {
        if (!clipboardWritable) return false;
        clipboardTextOut = text;
        return true;
    }
    bool SetClipboardImage(const QImage& image) override {
        if (!clipboardWritable) return false;
        clipboardImageOut = image;
        return true;
    }
    std::optional<COLORREF> ChooseSystemColour(QWidget*, COLORREF initial) override {
        colourQuestions.push_back(initial);
        return Next(colourAnswers);
    }
    // The column chooser answers from columnAnswers; no other dialog of the program's own is run
    // modally through the platform.
    int RunModal(QDialog& dialog) override {
        auto* chooser = dynamic_cast<CColumnChooser*>(&dialog);
        if (chooser == nullptr) {
            ADD_FAILURE() << "RunModal of a dialog the script has no answers for";
            return QDialog::Rejected;
        }
        columnQuestions.push_back({chooser->Names(), chooser->Choice()});
        const std::optional<std::pair<int, int>> answer = Next(columnAnswers);
        if (!answer) return QDialog::Rejected;
        chooser->SetChoice(*answer);
        return QDialog::Accepted;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Message& m : messages) texts.push_back(m.text);
        return texts;
    }

    // Script: answers are taken from the front; an empty queue answers "cancelled".
    std::deque<std::optional<FileDialogAnswer>> openAnswers, saveAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<COLORREF>> colourAnswers;
    std::deque<std::optional<std::pair<int, int>>> columnAnswers;
    ClipboardText clipboardIn;
    bool clipboardWritable = true;

    // Record.
    std::vector<Message> messages;  // questions included
    int questions = 0;
    struct ColumnQuestion {
        std::vector<std::string> names;
        std::pair<int, int> start;
        bool operator==(const ColumnQuestion&) const = default;
    };
    std::vector<ColumnQuestion> columnQuestions;
    std::vector<COLORREF> colourQuestions;  // the colour each system colour dialog opened at
    std::optional<std::string> clipboardTextOut;
    QImage clipboardImageOut;
    FileDialogOptions lastOpenOptions, lastSaveOptions;

  private:
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    IPlatform* m_pPrevious = nullptr;
};
