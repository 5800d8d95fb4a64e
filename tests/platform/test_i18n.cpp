// Translation: the dictionary, the translate call and live retranslation of open forms.
#include "platform/i18n/Dictionary.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

// The dictionary is a Qt resource compiled into the system library; a static
// library's resources are only registered when asked for by name.
static void initTruckResources()
{
    // The macro declares a function of the resource's own, so it must be expanded outside any
    // namespace; that is why this wrapper stands at file scope and not with the helpers below.
    Q_INIT_RESOURCE(resources);
}

namespace {

using i18n::Dictionary;
using i18n::Translator;

// Comparing as std::string lets a failed check print the accented text as UTF-8, and lets the
// expected side be a plain literal.
std::string str(const QString& s)
{
    return s.toStdString();
}

// Converts item by item so that two whole lists can be compared in one check; order and length
// count as well as the texts.
std::vector<std::string> strs(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

// ---------------------------------------------------------------- Dictionary

TEST(I18nDictionary, TranslatesByLanguageIndexAndFallsBackToPortuguese)
{
    // The last two entries each lack one language, so the fallback can be seen for English and
    // Spanish separately. "ABERTAS" and "Aberta" differ in case and ending, to show that neither
    // answers for the other.
    Dictionary d;
    d.add("Usuário Inativo.", "Inactive user.", "Usuario Inactivo.");
    d.add("ABERTAS", "OPEN", "ABIERTAS");
    d.add("Aberta", "Open", "Abierta");
    d.add("versão: ", "version: ", "versión: ");
    d.add("Só em espanhol", "", "Solo en español");
    d.add("Só em inglês", "Only in English", "");

    struct Case
    {
        const char* pt;
        // 0 is Portuguese, 1 English and 2 Spanish, the same numbers the translator uses for its
        // language.
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {"Usuário Inativo.", 0, "Usuário Inativo."},
        {"Usuário Inativo.", 1, "Inactive user."},
        {"Usuário Inativo.", 2, "Usuario Inactivo."},
        // No entry: Portuguese in every language.
        {"Nome / Senha inválido.", 0, "Nome / Senha inválido."},
        {"Nome / Senha inválido.", 1, "Nome / Senha inválido."},
        {"Nome / Senha inválido.", 2, "Nome / Senha inválido."},
        // Keys are exact: case, trailing blanks.
        {"ABERTAS", 1, "OPEN"},
        {"Aberta", 1, "Open"},
        {"aberta", 1, "aberta"},
        {"ABERTA", 1, "ABERTA"},
        {"versão: ", 1, "version: "},
        {"versão:", 1, "versão:"},
        {"Usuário Inativo", 1, "Usuário Inativo"},
        // An empty translation falls back to the Portuguese text.
        {"Só em espanhol", 1, "Só em espanhol"},
        {"Só em espanhol", 2, "Solo en español"},
        {"Só em inglês", 1, "Only in English"},
        {"Só em inglês", 2, "Só em inglês"},
        // Not a language index.
        {"Aberta", 3, "Aberta"},
        {"Aberta", -1, "Aberta"},
    };
    for (const Case& c : cases) {
        // The key and the index go into the message because the same text is looked up in several
        // languages, and the line number alone would not tell which row failed.
        EXPECT_EQ(str(d.translate(QString::fromUtf8(c.pt), c.index)), c.expected)
            << "\"" << c.pt << "\" in language " << c.index;
    }
}

TEST(I18nDictionary, LoadsTabSeparatedFileWithEscapesAndComments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("dictionary.tsv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A doubled backslash here writes a backslash and a letter to the file, which the loader must
    // turn into the real character; a plain \n ends the entry. The bytes begin with a UTF-8 byte
    // order mark, one line ends in CR LF, and the last has no line break at all, so each of these
    // must be accepted.
    file.write("\xEF\xBB\xBF# Portuguese\tEnglish\tSpanish\n"
               "\n"
               "Usu\xC3\xA1rio Inativo.\tInactive user.\tUsuario Inactivo.\n"
               "Linha 1\\nLinha 2\tLine 1\\nLine 2\tL\xC3\xADnea 1\\nL\xC3\xADnea 2\n"
               "Col A\\tCol B\tCol A\\tCol B EN\tCol A\\tCol B ES\n"
               "Fim\\r\tEnd\\r\tFin\\r\n"
               "C:\\\\Temp\tC:\\\\Temp EN\tC:\\\\Temp ES\n"
               "Outro \\x\tOther \\x\tOtro \\x\n"
               "vers\xC3\xA3o: \tversion: \tversi\xC3\xB3n: \n"
               "Janela\tWindow\tVentana\r\n"
               "S\xC3\xB3 portugu\xC3\xAAs\t\t\n"
               "S\xC3\xB3 ingl\xC3\xAAs\tOnly English\n"
               "   # not a comment\tHash EN\tHash ES\n"
               "sem tabulacao\n"
               "Repetida\tFirst\tPrimera\n"
               "Repetida\tSecond\tSegunda");
    // Closing flushes what is still buffered; without it the loader, which opens the path by
    // itself, could read a short file.
    file.close();

    Dictionary d;
    ASSERT_TRUE(d.load(path));

    struct Case
    {
        QString pt;
        QString en;
        QString es;
    };
    // What the loader must have made of each line. An unknown escape such as \x keeps its
    // backslash, a missing third column counts as an empty translation, a "#" after blanks is part
    // of the key, and the later of two equal keys wins.
    const Case cases[] = {
        {"Usuário Inativo.", "Inactive user.", "Usuario Inactivo."},
        {"Linha 1\nLinha 2", "Line 1\nLine 2", "Línea 1\nLínea 2"},
        {"Col A\tCol B", "Col A\tCol B EN", "Col A\tCol B ES"},
        {"Fim\r", "End\r", "Fin\r"},
        {"C:\\Temp", "C:\\Temp EN", "C:\\Temp ES"},
        {"Outro \\x", "Other \\x", "Otro \\x"},
        {"versão: ", "version: ", "versión: "},
        {"Janela", "Window", "Ventana"},
        {"Só português", "Só português", "Só português"},
        {"Só inglês", "Only English", "Só inglês"},
        {"   # not a comment", "Hash EN", "Hash ES"},
        {"Repetida", "Second", "Segunda"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(d.translate(c.pt, 1)), str(c.en)) << str(c.pt);
        EXPECT_EQ(str(d.translate(c.pt, 2)), str(c.es)) << str(c.pt);
    }
    // Keys keep their trailing blank and their escaped carriage return, so the trimmed forms must
    // not be found. A line without a tab makes no entry, and the first line is still a comment
    // although the byte order mark stands before its "#".
    EXPECT_FALSE(d.contains("versão:"));
    EXPECT_FALSE(d.contains("Fim"));
    EXPECT_FALSE(d.contains("sem tabulacao"));
    EXPECT_FALSE(d.contains("# Portuguese"));
    // Sixteen lines are written: the comment, the blank line and the one without a tab add
    // nothing, and the second "Repetida" replaces the first, which leaves 12.
    EXPECT_EQ(d.size(), 12);

    // A failed load reports false and keeps the entries already there, so the count must not move.
    EXPECT_FALSE(d.load(dir.filePath("missing.tsv")));
    EXPECT_EQ(d.size(), 12);
}

TEST(I18nDictionary, ProgramDictionaryLoadsFromResources)
{
    // Must come before the load: until the resource is registered, the ":/" path does not exist
    // and the load would fail.
    initTruckResources();
    Dictionary d;
    ASSERT_TRUE(d.load(":/dictionary.tsv"));

    struct Case
    {
        QString pt;
        QString en;
        QString es;
    };
    // Translations are taken as written, without carrying the accelerator over: "&Arquivos"
    // becomes "Files" with no mark.
    const Case examples[] = {
        {"Usuário Inativo.", "Inactive user.", "Usuario Inactivo."},
        {"Pesquisa em Branco.", "Search Without Results.", "Busca sin Resultados."},
        {"&Arquivos", "Files", "Archivos"},
        {"trocar sua Senha", "change Password", "cambiar su Contraseña"},
    };
    for (const Case& c : examples) {
        EXPECT_EQ(str(d.translate(c.pt, 0)), str(c.pt));
        EXPECT_EQ(str(d.translate(c.pt, 1)), str(c.en));
        EXPECT_EQ(str(d.translate(c.pt, 2)), str(c.es));
    }

    // Keys are matched exactly, so these must be spelled as in the dictionary, down to the two
    // blanks in "sendo  carregado......" and the blank that ends "versão: ". Only the presence of
    // the entry is checked here, not its translations.
    const char* const keys[] = {
        "Erro na comunicação com o Servidor.",
        "Visualizar",
        "Editar",
        "Incluir",
        "Computador sem conexão com o servidor.",
        "Versão",
        "Usuário:",
        "Senha:",
        "Sair",
        "OK",
        "Confirma que deseja fechar a sessão ?",
        "Digite o Nome.",
        "Digite sua Senha.",
        "Iniciar sistema.",
        "Finalizar sistema.",
        "VOCÊ JÁ TEM UMA CÓPIA EM USO.",
        "Carregando...",
        "Aguarde enquanto o sistema esta sendo  carregado......",
        "versão: ",
        "TRUCKING",
        "Necessário",
        "Nova",
        "Senha",
        "Diferente",
        "As Senhas não são iguais",
        "Nova Senha",
        "Confirma Senha",
        "Confirmar",
        "Fechar",
        "Necessário autorização",
        "DESEJA REALMENTE EXCLUIR ?",
        "Atenção",
        "Informação",
        "Confirmação",
    };
    for (const char* key : keys)
        EXPECT_TRUE(d.contains(QString::fromUtf8(key))) << key;

    // This message has no entry on purpose: it stays Portuguese in every language.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(str(d.translate("Nome / Senha inválido.", index)), "Nome / Senha inválido.");
}

// ---------------------------------------------------------------- Translator

Dictionary formDictionary()
{
    // "Sem tradução" is left out on purpose: the form shows it, and it must stay as it is in every
    // language. "Fechar" and "Aberta" are also typed into the form's edits as data.
    Dictionary d;
    d.add("Cadastro de Clientes", "Customer Register", "Registro de Clientes");
    d.add("Pesquisa de Processos", "Process Search", "Búsqueda de Procesos");
    d.add("Nome:", "Name:", "Nombre:");
    d.add("&Salvar", "&Save", "&Guardar");
    d.add("Fechar", "Close", "Cerrar");
    d.add("Grava o registro", "Saves the record", "Guarda el registro");
    d.add("Situação", "Status", "Situación");
    d.add("Aberta", "Open", "Abierta");
    d.add("Fechada", "Closed", "Cerrada");
    d.add("Digite o nome", "Type the name", "Escriba el nombre");
    d.add("Dados", "Data", "Datos");
    d.add("Observações", "Notes", "Notas");
    d.add("Código", "Code", "Código");
    d.add("Cliente", "Customer", "Cliente");
    d.add("&Arquivos", "Files", "Archivos");
    d.add("Sai da tela", "Leaves the screen", "Sale de la pantalla");
    d.add("Mostra os dados", "Shows the data", "Muestra los datos");
    return d;
}

// A screen with one of each kind of design text the translator looks after,
// plus data (edit contents) that must never change.
struct TestForm
{
    // Owns the whole form: the widgets below become its children, so the raw pointers are valid
    // only as long as the dialog lives and must not be deleted through this struct.
    std::unique_ptr<QDialog> dialog;
    QLabel* label = nullptr;
    QPushButton* save = nullptr;
    QComboBox* status = nullptr;
    QGroupBox* group = nullptr;
    QLineEdit* name = nullptr;
    QTextEdit* notes = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* table = nullptr;
    QTreeWidget* tree = nullptr;
    // The model behind the plain table view, kept apart from the QTableWidget because its header
    // texts are reached through the model and not through a widget's items.
    QStandardItemModel* model = nullptr;
    QMenu* menu = nullptr;
    QAction* close = nullptr;

    // Builds every text in Portuguese whatever the current language, as a designed screen would
    // be; nothing is translated until the dialog is registered.
    explicit TestForm(const QString& title)
        : dialog(std::make_unique<QDialog>())
    {
        auto* layout = new QVBoxLayout(dialog.get());
        dialog->setWindowTitle(title);

        auto* bar = new QMenuBar(dialog.get());
        layout->setMenuBar(bar);
        menu = bar->addMenu("&Arquivos");
        close = menu->addAction("Fechar");
        // An explicit tip, with its own entry in the dictionary; without it Qt would derive the
        // tip from the action's text.
        close->setToolTip("Sai da tela");

        label = new QLabel("Nome:");
        save = new QPushButton("&Salvar");
        save->setToolTip("Grava o registro");
        status = new QComboBox;
        status->addItems({"Aberta", "Fechada", "Sem tradução"});
        group = new QGroupBox("Situação");
        name = new QLineEdit;
        name->setPlaceholderText("Digite o nome");
        name->setText("Fechar"); // data that happens to be a dictionary key
        notes = new QTextEdit;
        // Also a dictionary key, so a translator that touched edit contents would be caught in
        // English and in Spanish.
        notes->setPlainText("Aberta");
        tabs = new QTabWidget;
        tabs->addTab(new QWidget, "Dados");
        tabs->addTab(new QWidget, "Observações");
        tabs->setTabToolTip(0, "Mostra os dados");
        table = new QTableWidget(2, 2);
        table->setHorizontalHeaderLabels({"Código", "Cliente"});
        tree = new QTreeWidget;
        tree->setHeaderLabels({"Código", "Situação"});
        auto* view = new QTableView;
        // The view is made the parent because setModel does not take ownership; the model then
        // dies with the form.
        model = new QStandardItemModel(1, 2, view);
        model->setHorizontalHeaderLabels({"Cliente", "Nome:"});
        view->setModel(model);

        // The list type is spelled out because pointers to different widget classes have no common
        // type to deduce. Adding a widget to the layout also makes it a child of the dialog, which
        // puts it under the form and gives it an owner.
        for (QWidget* w : std::initializer_list<QWidget*>{label, save, status, group, name, notes,
                                                          tabs, table, tree, view})
            layout->addWidget(w);
    }

    // Every translated text, in a fixed order.
    QStringList texts() const
    {
        // The order is a contract with expectedTexts, which lists the same 21 places one for one;
        // a text added here needs its Portuguese form at the same position there.
        return {dialog->windowTitle(),
                label->text(),
                save->text(),
                save->toolTip(),
                status->itemText(0),
                status->itemText(1),
                status->itemText(2),
                group->title(),
                name->placeholderText(),
                tabs->tabText(0),
                tabs->tabText(1),
                tabs->tabToolTip(0),
                table->horizontalHeaderItem(0)->text(),
                table->horizontalHeaderItem(1)->text(),
                tree->headerItem()->text(0),
                tree->headerItem()->text(1),
                model->horizontalHeaderItem(0)->text(),
                model->horizontalHeaderItem(1)->text(),
                menu->title(),
                close->text(),
                close->toolTip()};
    }

    // Data is never translated.
    void expectDataUntouched() const
    {
        EXPECT_EQ(str(name->text()), "Fechar");
        EXPECT_EQ(str(notes->toPlainText()), "Aberta");
    }
};

// The texts a TestForm should show in a language, worked out from the Portuguese list. The title
// goes through the dictionary too, so one without an entry, such as "x", comes back unchanged.
QStringList expectedTexts(const QString& title, int language)
{
    const QStringList pt = {title,         "Nome:",   "&Salvar",  "Grava o registro",
                            "Aberta",      "Fechada", "Sem tradução", "Situação",
                            "Digite o nome", "Dados", "Observações", "Mostra os dados",
                            "Código",      "Cliente", "Código",   "Situação",
                            "Cliente",     "Nome:",   "&Arquivos", "Fechar",
                            "Sai da tela"};
    if (language == 0)
        return pt;
    // A dictionary of its own, so entries a test adds to the fixture's do not change what is
    // expected here.
    const Dictionary d = formDictionary();
    QStringList out;
    for (const QString& s : pt)
        out << d.translate(s, language);
    return out;
}

// Each test gets a new dictionary and a new translator, which starts in Portuguese, so no language
// or form is carried over from one test to the next.
class I18nTranslator : public ::testing::Test
{
protected:
    // The translator is given the address, not a copy: entries added to the dictionary later in a
    // test must be found by its next lookups.
    void SetUp() override { translator.setDictionary(&dictionary); }

    // Declared before the translator so that it is destroyed after it; the translator holds its
    // address.
    Dictionary dictionary = formDictionary();
    Translator translator;
};

TEST_F(I18nTranslator, LanguageChangeRetranslatesEveryOpenFormAndBack)
{
    TestForm customers("Cadastro de Clientes");
    TestForm processes("Pesquisa de Processos");
    // Only one of the two is shown, so the change must reach registered forms whether or not they
    // are visible.
    customers.dialog->show();
    translator.registerForm(customers.dialog.get());
    translator.registerForm(processes.dialog.get());

    // The expected lists are worked out through the dictionary; pin a few
    // outright so a broken dictionary cannot make both sides agree.
    ASSERT_EQ(str(expectedTexts("Cadastro de Clientes", 1)[0]), "Customer Register");
    ASSERT_EQ(str(expectedTexts("x", 2)[2]), "&Guardar");
    // Index 18 is the menu title, counting the window title as 0.
    ASSERT_EQ(str(expectedTexts("x", 1)[18]), "Files");

    // Going from 1 straight to 2 shows that each lookup starts from the recorded Portuguese text:
    // "Customer Register" is not a key, so translating what is on screen would leave it in
    // English. The way back to 0 needs the same record.
    for (int language : {0, 1, 2, 1, 0}) {
        translator.setLanguage(language);
        EXPECT_EQ(translator.language(), language);
        EXPECT_EQ(strs(customers.texts()), strs(expectedTexts("Cadastro de Clientes", language)))
            << "language " << language;
        EXPECT_EQ(strs(processes.texts()), strs(expectedTexts("Pesquisa de Processos", language)))
            << "language " << language;
        customers.expectDataUntouched();
        processes.expectDataUntouched();
    }
}

TEST_F(I18nTranslator, FormRegisteredInAnotherLanguageIsTranslatedAtOnce)
{
    // The language is set before the form exists, so no later change can translate it;
    // registerForm alone has to.
    translator.setLanguage(2);
    TestForm form("Cadastro de Clientes");
    translator.registerForm(form.dialog.get());
    EXPECT_EQ(strs(form.texts()), strs(expectedTexts("Cadastro de Clientes", 2)));

    // Registration must have recorded the Portuguese texts before replacing them, or there would
    // be nothing to go back to.
    translator.setLanguage(0);
    EXPECT_EQ(strs(form.texts()), strs(expectedTexts("Cadastro de Clientes", 0)));
    form.expectDataUntouched();
}

TEST_F(I18nTranslator, TextSetByCodeIsNotOverwritten)
{
    TestForm form("Cadastro de Clientes");
    translator.registerForm(form.dialog.get());

    // Set by the program in Portuguese, before any change.
    form.dialog->setWindowTitle("Cliente 42");
    // Only one item of the combo is changed; its neighbours must go on being translated, so texts
    // set by code are told apart item by item.
    form.status->setItemText(1, "Cancelada");
    translator.setLanguage(1);
    // Set by the program while in English, to a text that is a dictionary key.
    form.label->setText("Fechar");
    // Replaces the tip but not the caption of the same button, so the two must be followed
    // separately as well.
    form.save->setToolTip("Gravado");

    // Begins with 2 because the form is in English by now, and setting the current language again
    // would do nothing. Ending in 1 returns to the language in which the program set its texts.
    for (int language : {2, 0, 1}) {
        translator.setLanguage(language);
        EXPECT_EQ(str(form.dialog->windowTitle()), "Cliente 42");
        EXPECT_EQ(str(form.status->itemText(1)), "Cancelada");
        EXPECT_EQ(str(form.label->text()), "Fechar");
        EXPECT_EQ(str(form.save->toolTip()), "Gravado");
        // The texts the program left alone still follow the language.
        EXPECT_EQ(str(form.save->text()), str(dictionary.translate("&Salvar", language)));
        EXPECT_EQ(str(form.status->itemText(0)), str(dictionary.translate("Aberta", language)));
    }
}

TEST_F(I18nTranslator, DestroyedFormIsForgotten)
{
    // Held by pointer so the form can be destroyed in the middle of the test while the other one
    // stays registered.
    auto gone = std::make_unique<TestForm>("Pesquisa de Processos");
    TestForm kept("Cadastro de Clientes");
    translator.registerForm(gone->dialog.get());
    translator.registerForm(kept.dialog.get());
    ASSERT_EQ(translator.formCount(), 2);

    // A widget destroyed inside a live form, then a whole form.
    delete kept.group;
    // Cleared because the struct would otherwise keep a dangling pointer. texts() reads the
    // group's title, so from here on the form is checked widget by widget.
    kept.group = nullptr;
    // Destroys the dialog without telling the translator, which has to notice by itself: the count
    // drops from 2 to 1.
    gone.reset();
    EXPECT_EQ(translator.formCount(), 1);
    translator.refresh(kept.dialog.get()); // drops what belonged to the dead widget

    // Walks over what is left of the records; an entry still pointing to the deleted group box or
    // to the destroyed form would be used here.
    translator.setLanguage(1);
    EXPECT_EQ(str(kept.dialog->windowTitle()), "Customer Register");
    EXPECT_EQ(str(kept.label->text()), "Name:");
    EXPECT_EQ(str(kept.status->itemText(1)), "Closed");
    translator.setLanguage(0);
    EXPECT_EQ(str(kept.label->text()), "Nome:");
    EXPECT_EQ(str(kept.status->itemText(1)), "Fechada");
}

TEST_F(I18nTranslator, RefreshRecordsWidgetsBuiltAfterRegistration)
{
    TestForm form("Cadastro de Clientes");
    translator.registerForm(form.dialog.get());
    translator.setLanguage(1);

    // The screen builds more in code, in Portuguese, then asks for a refresh.
    auto* extra = new QPushButton("Fechar", form.dialog.get());
    // Becomes item 3, after the three the constructor added. It repeats the text of item 0, which
    // already reads "Open", so old and new items must be recorded each on its own.
    form.status->addItem("Aberta");
    translator.refresh(form.dialog.get());
    // The language does not change after the refresh, so the refresh itself must translate the new
    // texts to English.
    EXPECT_EQ(str(extra->text()), "Close");
    EXPECT_EQ(str(form.status->itemText(3)), "Open");

    // Texts translated before the refresh keep their Portuguese design texts.
    translator.setLanguage(0);
    EXPECT_EQ(str(extra->text()), "Fechar");
    EXPECT_EQ(str(form.status->itemText(3)), "Aberta");
    // The older texts were in English when the refresh ran. Had it recorded them afresh, "Name:"
    // would now count as design text and would not return to "Nome:".
    EXPECT_EQ(strs(form.texts()), strs(expectedTexts("Cadastro de Clientes", 0)));
}

TEST_F(I18nTranslator, ActionToolTipFollowsTextUnlessSetApart)
{
    TestForm form("Cadastro de Clientes");
    // No tip is set, so the action shows one taken from its text. It must be translated with the
    // text and not be held as a text of its own.
    QAction* plain = form.menu->addAction("Cliente");
    ASSERT_EQ(str(plain->toolTip()), "Cliente"); // Qt's tip derived from the text
    translator.registerForm(form.dialog.get());

    translator.setLanguage(1);
    EXPECT_EQ(str(plain->text()), "Customer");
    EXPECT_EQ(str(plain->toolTip()), "Customer");
    // This tip was set by the form, so it follows its own entry and not that of "Fechar", which
    // would give "Close".
    EXPECT_EQ(str(form.close->toolTip()), "Leaves the screen");
}

TEST_F(I18nTranslator, SetLanguageRunsHookThenSignalOnlyOnChange)
{
    std::vector<std::string> calls;
    // Reads the language from the translator, so the list also shows that the new language is
    // already in force when the hook runs.
    translator.afterLanguageChange = [&] {
        calls.push_back("hook " + std::to_string(translator.language()));
    };
    QObject::connect(&translator, &Translator::languageChanged,
                     [&](int index) { calls.push_back("signal " + std::to_string(index)); });

    translator.setLanguage(1);
    translator.setLanguage(1); // no change
    translator.setLanguage(3); // not a language
    translator.setLanguage(-1);
    translator.setLanguage(0);
    // Five calls give two changes: the repeated 1 and the invalid 3 and -1 run neither the hook
    // nor the signal, and each change runs the hook first.
    EXPECT_EQ(calls, (std::vector<std::string>{"hook 1", "signal 1", "hook 0", "signal 0"}));
    EXPECT_EQ(translator.language(), 0);
}

// The codes count from 1 and the languages from 0, so "1" is Portuguese and "3" is Spanish. Only
// these exact one-character codes are taken: " 3" and "11" are refused, not trimmed or cut.
TEST_F(I18nTranslator, SessionLanguageCodes)
{
    struct Case
    {
        const char* code;
        bool accepted;
        int language;
    };
    // Each case starts from English.
    const Case cases[] = {
        {"1", true, 0}, {"2", true, 1}, {"3", true, 2}, {"0", false, 1}, {"4", false, 1},
        {"", false, 1}, {" 3", false, 1}, {"pt", false, 1}, {"11", false, 1},
    };
    for (const Case& c : cases) {
        // English is the start because it differs from the default: a refused code that fell back
        // to Portuguese would show up as 0 instead of 1.
        translator.setLanguage(1);
        EXPECT_EQ(translator.applyLanguageCode(c.code), c.accepted) << "code \"" << c.code << "\"";
        EXPECT_EQ(translator.language(), c.language) << "code \"" << c.code << "\"";
    }
}

TEST_F(I18nTranslator, TranslateCallForTextsBuiltInCode)
{
    // Added after SetUp gave the dictionary to the translator, so the lookups below depend on it
    // seeing the live object.
    dictionary.add("Usuário Inativo.", "Inactive user.", "Usuario Inactivo.");
    const char* const expected[] = {"Usuário Inativo.", "Inactive user.", "Usuario Inactivo."};
    for (int language : {0, 1, 2}) {
        translator.setLanguage(language);
        // A plain literal must reach the dictionary, not Qt's own translation.
        EXPECT_EQ(str(translator.tr("Usuário Inativo.")), expected[language]);
        EXPECT_EQ(str(translator.tr("Nome / Senha inválido.")), "Nome / Senha inválido.");
    }
    // Composite texts are built from separately translated words.
    dictionary.add("Necessário", "Required", "Necesario");
    dictionary.add("Nova", "New", "Nueva");
    dictionary.add("Senha", "Password", "Contraseña");
    translator.setLanguage(1);
    // Each word is looked up alone and joined in Portuguese order; the phrase as a whole has no
    // entry.
    EXPECT_EQ(str(translator.tr("Necessário") + " " + translator.tr("Nova") + " " + translator.tr("Senha")),
              "Required New Password");

    // A translator without a dictionary must still answer, giving the Portuguese text back even
    // when its language is English.
    Translator bare;
    bare.setLanguage(1);
    EXPECT_EQ(str(bare.tr("Usuário Inativo.")), "Usuário Inativo.");
}

TEST_F(I18nTranslator, LargeFormRetranslatesQuickly)
{
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    form.setWindowTitle("Cadastro de Clientes");
    // Each round adds five texts: a label, a button with its tip, and two combo items, 750 in all
    // besides the title. Every other label has no entry, so the cost of failed lookups is measured
    // too.
    for (int i = 0; i < 150; ++i) {
        layout->addWidget(new QLabel(i % 2 ? "Nome:" : "Sem tradução"));
        auto* button = new QPushButton("&Salvar");
        button->setToolTip("Grava o registro");
        layout->addWidget(button);
        auto* combo = new QComboBox;
        combo->addItems({"Aberta", "Fechada"});
        layout->addWidget(combo);
    }
    translator.registerForm(&form);
    form.show();

    // Starts with 1 because the translator is already in 0, and a call without a change would be
    // timed as next to nothing.
    for (int language : {1, 2, 0}) {
        QElapsedTimer timer;
        timer.start();
        translator.setLanguage(language);
        // The limit is 50 ms of elapsed time for each change, so a heavily loaded machine counts
        // against it as well.
        EXPECT_LT(timer.elapsed(), 50) << "language " << language;
    }
    EXPECT_EQ(str(form.findChildren<QPushButton*>().back()->text()), "&Salvar");
}

} // namespace

namespace {

// The texts of the buttons of the next save dialog, without accelerator marks,
// read while the dialog is open.
QStringList saveDialogButtons()
{
    QStringList texts;
    ui::ModalScript screens;
    // Must be queued before askSaveFile, since the dialog is answered from inside that call.
    screens.add<QFileDialog>([&](QFileDialog& d) {
        const auto* box = d.findChild<QDialogButtonBox*>();
        // Without a button box the list stays empty, and the caller's comparison fails instead of
        // the test crashing.
        if (box) {
            for (const QAbstractButton* b : box->buttons())
                texts << b->text().remove(QLatin1Char('&'));
        }
        // An empty answer cancels the dialog, so no file name is chosen and the request's result
        // can be ignored.
        return ui::answerFileDialog(d, QString());
    });
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Salvar como");
    ui::askSaveFile(request);
    // The order of the buttons varies with the platform's style, so they are sorted and the
    // expected lists are written in alphabetical order.
    texts.sort();
    return texts;
}

} // namespace

// Qt's own dialogs speak the user's language, and follow a live change.
TEST_F(I18nTranslator, QtDialogsFollowTheLanguage)
{
    // "Cancelar" is the same in Portuguese and Spanish, so it is "Salvar" against "Guardar" that
    // tells those two apart. The last row checks the way back.
    const struct {
        int language;
        QStringList buttons;
    } cases[] = {
        {0, {"Cancelar", "Salvar"}},
        {1, {"Cancel", "Save"}},
        {2, {"Cancelar", "Guardar"}},
        {0, {"Cancelar", "Salvar"}},
    };
    for (const auto& c : cases) {
        // In the first row this changes nothing, as the translator starts in 0; the Portuguese
        // buttons must be there from its construction.
        translator.setLanguage(c.language);
        EXPECT_EQ(strs(saveDialogButtons()), strs(c.buttons)) << "language " << c.language;
    }
}

TEST(I18nQtDialogs, MissingQtTranslationsLeaveTheDialogsInEnglish)
{
    QTemporaryDir empty;
    // The folder is a setting shared by all translators, so it is kept here to be put back at the
    // end.
    const QString before = Translator::qtTranslationsFolder();
    // Set before any translator is built, because the first one below must find the empty folder
    // at its construction.
    Translator::setQtTranslationsFolder(empty.path());
    {
        // The block ends both translators before the folder is put back, so neither is alive when
        // the setting changes.
        Translator portuguese;
        EXPECT_EQ(portuguese.language(), 0);
        // With no translation file to load, Qt shows the English texts built into it, even for
        // Portuguese; no error is raised.
        EXPECT_EQ(strs(saveDialogButtons()), strs({"Cancel", "Save"}));
        Translator spanish;
        spanish.setLanguage(2);
        EXPECT_EQ(strs(saveDialogButtons()), strs({"Cancel", "Save"}));
    }
    // The checks above do not stop the test when they fail, so this line is still reached and
    // later tests find the usual folder.
    Translator::setQtTranslationsFolder(before);
}
