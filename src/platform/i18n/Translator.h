#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTranslator;
class QWidget;

namespace i18n {

class Dictionary;

// Carries the translator's signal. Translator itself declares no Q_OBJECT: the
// macro would add QObject's static tr(const char*), and a call such as
// translator.tr("Senha") would silently pick it and never reach the dictionary.
class TranslatorSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void languageChanged(int index);
};

// Keeps every open screen in the active language.
//
// A form registers when it is created: the translator records the Portuguese
// design texts of the form and its widgets (captions, titles, tool and status
// tips, placeholders, combo items, tab texts, column titles, menu and action
// texts) and shows them in the active language. Changing the language
// retranslates every registered form that is still alive. Data is never
// touched: the contents of edits and text boxes are left as they are.
//
// A text the program set itself after registration is left alone on later
// changes: a property is only rewritten while it still shows what the
// translator last put there.
//
// Qt's own dialogs (file, print, colour) and standard buttons follow the same
// language: while it is Portuguese or Spanish the translator keeps Qt's
// translation of that language installed on the application, and English uses
// Qt's built-in texts. Without Qt's translation files the dialogs stay in English.
class Translator : public TranslatorSignals
{
public:
    explicit Translator(QObject* parent = nullptr);
    ~Translator() override;

    // The dictionary is not owned and must outlive the translator's use of it.
    // Setting it retranslates the open forms.
    void setDictionary(const Dictionary* dictionary);
    const Dictionary* dictionary() const { return m_dictionary; }

    // Dictionary language index: 0 Portuguese, 1 English, 2 Spanish.
    int language() const { return m_language; }
    // An index outside 0..2 is ignored. On a change: every registered form is
    // retranslated, then afterLanguageChange runs, then languageChanged is emitted.
    void setLanguage(int index);
    // Session language code: "1" Portuguese, "2" English, "3" Spanish. Any
    // other value changes nothing and returns false.
    bool applyLanguageCode(const QString& code);

    // The translate call for texts built in code.
    QString tr(const QString& pt) const;
    // For the texts of one document made in another language than the
    // screens': tr() answers in that language while the forms, Qt's dialogs
    // and every later retranslation keep the active one. -1 (or any index
    // outside 0..2) ends it.
    void setTextLanguage(int index);
    int textLanguage() const { return m_textLanguage; }

    // Records the form's design texts as they are now and translates them into
    // the active language. The form is forgotten when it is destroyed.
    // Registering a form again is the same as refresh().
    void registerForm(QWidget* form);
    // Records the texts of widgets, items and actions added to the form since it
    // registered. A property still showing what the translator put there keeps
    // its design text; one the program changed since is taken as its new
    // Portuguese design text and translated.
    void refresh(QWidget* form);

    bool isRegistered(const QWidget* form) const;
    int formCount() const { return int(m_forms.size()); }

    // The folder Qt's own translations (qtbase_pt_BR.qm, qtbase_es.qm) are read
    // from; by default Qt's translations folder. Takes effect at the next
    // language change or the next translator made.
    static void setQtTranslationsFolder(const QString& folder);
    static QString qtTranslationsFolder();

    // Runs after each language change, before languageChanged is emitted; the
    // program uses it to set its own date and number formats again.
    std::function<void()> afterLanguageChange;

private:
    struct Form;

    void collect(QWidget* form, Form& record);
    void retranslate(Form& record);
    void retranslateAll();
    QString translated(const QString& pt, int language) const;
    void followWithQt();

    const Dictionary* m_dictionary = nullptr;
    int m_language = 0;
    int m_textLanguage = -1; // tr()'s language while a document's differs, or -1
    int m_busy = 0;
    QHash<const QObject*, std::shared_ptr<Form>> m_forms;
    std::unique_ptr<QTranslator> m_qt; // installed while it holds Qt's texts of the language
};

} // namespace i18n
