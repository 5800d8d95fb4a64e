/*
 * Writes the users of the qySenha list to a workbook, one row each, with the ticked columns. A
 * click checks that something is ticked, then GeraExcel opens a streaming workbook, MontaPlanilha
 * fills its sheet, and the result of the save goes to Arquivo. One table of box and value pairs
 * drives both the heading row and the user rows, so the two stay in step. Birthdays and rights
 * come from other tables, read in batches by user code. Rows are released once written, so
 * headings and styles come first.
 */
#include "users/U_SenhaUsuExcel.h"

#include "company/U_Endereco.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "periodo/LotesPassagem.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <vector>

using ui::named;

namespace {

// Right end of the heading range that is styled and fitted: it runs from B to Z whatever number of
// boxes is ticked.
constexpr int kColunaZ = 26;
constexpr int kDireitos = 40;      // rights 41 to 100 stay out of the workbook

// One information column: its box and the user's value.
struct Coluna {
    // Ticked means the column is written. The box's text is also the heading, so the sheet reads
    // as the screen does.
    QCheckBox* caixa;
    std::function<QString(db::Query& senha)> valor;
};

// What a user's row shows beside the list: the birthday of the first
// contact row, the first 40 rights of the first rights row.
struct DoUsuario {
    bool temContato = false;
    QString aniversario;
    bool temNiveis = false;
    // Zero-based: right 1 is niveis[0] and right 40 is niveis[39]. They start as false.
    std::array<bool, kDireitos> niveis{};
};

// Codes 1 to 3 have a name; 0 and any other number give an empty cell.
QString idioma(int i)
{
    switch (i) {
    case 0: return QString();
    case 1: return QStringLiteral("Português");
    case 2: return QStringLiteral("Inglês");
    case 3: return QStringLiteral("Espanhol");
    default: return QString();
    }
}

} // namespace

TF_SenhaUsuExcel::TF_SenhaUsuExcel(QWidget* owner) : ui::Form(owner, TitleButtons::Kept, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("F_SenhaUsuExcel"));
    EdQte = named(new QLineEdit(this), "EdQte");
    EdQte->hide();

    Label1 = named(new QLabel(QStringLiteral("Escolher as informações que serão transportadas para Excel."), this),
                   "Label1");
    Label2 = named(new QLabel(QStringLiteral("A planilha será montada na ordem indicada abaixo."), this), "Label2");

    GroupBox1 = named(new QGroupBox(QStringLiteral("Opção"), this), "GroupBox1");
    auto caixa = [this](const char* name, const char* caption) {
        return named(new QCheckBox(QString::fromUtf8(caption), GroupBox1), name);
    };
    CB_Usuario = caixa("CB_Usuario", "Usuário");
    CB_Cidade = caixa("CB_Cidade", "Cidade");
    CB_Nome = caixa("CB_Nome", "Nome");
    CB_Depto = caixa("CB_Depto", "Depto");
    CB_Fone = caixa("CB_Fone", "Telefone");
    CB_Fax = caixa("CB_Fax", "Fax");
    CB_EMail = caixa("CB_EMail", "E-Mail");
    CB_CPF = caixa("CB_CPF", "C.P.F.");
    CB_Cartao = caixa("CB_Cartao", "Cartão");
    CB_Dmm = caixa("CB_Dmm", "DMM");
    CB_Idioma = caixa("CB_Idioma", "Idioma");
    CB_Aniv = caixa("CB_Aniv", "Aniversário");
    CB_Nivel = caixa("CB_Nivel", "Nível de Acesso");
    auto* grid = new QGridLayout(GroupBox1);
    const QList<QCheckBox*> caixas = {CB_Usuario, CB_Cidade, CB_Nome, CB_Depto, CB_Fone, CB_Fax, CB_EMail,
                                      CB_CPF,     CB_Cartao, CB_Dmm,  CB_Idioma, CB_Aniv, CB_Nivel};
    // Fills downwards, seven boxes to a column: CB_EMail (index 6) ends the first column at row 6,
    // CB_CPF (7) starts the second at row 0, and CB_Nivel (12) lands on row 5 of the second.
    for (int i = 0; i < caixas.size(); ++i)
        grid->addWidget(caixas[i], i % 7, i / 7);

    SB_Excel = named(new QToolButton(this), "SB_Excel");
    SB_Excel->setText(QStringLiteral("XLS"));
    SB_Excel->setToolTip(QStringLiteral("Excel"));
    SB_Cancela = named(new QToolButton(this), "SB_Cancela");
    SB_Cancela->setText(QStringLiteral("X"));
    SB_Cancela->setToolTip(QStringLiteral("Fechar"));
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SB_Excel);
    buttons->addWidget(SB_Cancela);
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBox1, 1);
    middle->addLayout(buttons);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Label2);
    box->addLayout(middle, 1);
    box->addWidget(ProgressBar1);


    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Cancela, &QToolButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
    registerTexts();
}

void TF_SenhaUsuExcel::FormShow()
{
    // The caption of CB_Nivel is picked here by language code; a value other than 1, 2 or 3 keeps
    // the caption it has.
    const QString lingua = session().constantes().EdTraducao;
    if (lingua == QLatin1String("1"))
        CB_Nivel->setText(QStringLiteral("Nível de Acesso"));
    else if (lingua == QLatin1String("2"))
        CB_Nivel->setText(QStringLiteral("Access Level"));
    else if (lingua == QLatin1String("3"))
        CB_Nivel->setText(QStringLiteral("Nivel de acceso"));
    setWindowTitle(Tr(QStringLiteral("Senha")) + QStringLiteral(" - Excel"));
}

void TF_SenhaUsuExcel::SB_CancelaClick()
{
    close();
}

void TF_SenhaUsuExcel::SB_ExcelClick()
{
    // CB_Nivel is left out of the test: the rights alone do not start an export, they only add
    // columns to one.
    const bool algumaInformacao = CB_Usuario->isChecked() || CB_Cidade->isChecked() || CB_Nome->isChecked()
        || CB_Depto->isChecked() || CB_Fone->isChecked() || CB_Fax->isChecked() || CB_EMail->isChecked()
        || CB_CPF->isChecked() || CB_Cartao->isChecked() || CB_Dmm->isChecked() || CB_Idioma->isChecked()
        || CB_Aniv->isChecked();
    if (!algumaInformacao) {
        MD.execute(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(QStringLiteral("Opção")),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    excel::ListExport exporta({SB_Excel, ProgressBar1});
    exporta.countRows(EdQte->text().toInt(), 0);
    ExportaExcel(MD, [this] { GeraExcel(); });
}

void TF_SenhaUsuExcel::GeraExcel()
{
    // The rows go to the file as they are written.
    excel::Workbook book;
    book.stream(session().settings());
    MontaPlanilha(book.activeSheet());
    Arquivo = book.saveAndOpen(session().settings(), windowTitle());
}

void TF_SenhaUsuExcel::MontaPlanilha(excel::Sheet& sheet)
{
    // The users through a pass of their own over the list's statement; each
    // one's birthday and rights read for each batch of the pass's rows.
    db::ListPass senha(session().geral().qySenha);
    const bool niveis = CB_Nivel->isChecked();
    std::vector<relatorio::LotePorChave<DoUsuario>::Leitura> leituras;
    if (CB_Aniv->isChecked())
        // The day and month of the user's first contact row.
        leituras.push_back({{QStringLiteral("SELECT Em_CodCliente, Em_Aniversario FROM Email"),
                             QStringLiteral("WHERE Em_NomeTabela = 'Senhas' AND Em_CodCliente IN (:lista)"),
                             QStringLiteral("ORDER BY Em_CodCliente, Em_Codigo")},
                            QStringLiteral("Em_CodCliente"),
                            [](db::Query& b, DoUsuario& u) {
                                // The query sorts by Em_Codigo within a user, so the row that
                                // counts is the one with the lowest code. Later rows are skipped
                                // even when that one holds no birthday.
                                if (u.temContato)
                                    return;
                                u.temContato = true;
                                // Column 1 is Em_Aniversario, counting from 0. A date of 7 March
                                // 1980 becomes "07/03"; a null leaves the text empty.
                                const QVariant aniv = b.field(1).value();
                                if (!aniv.isNull())
                                    u.aniversario = aniv.toDate().toString(QStringLiteral("dd/MM"));
                            }});
    if (niveis)
        // The rights of the user's first rights row.
        leituras.push_back({{QStringLiteral("SELECT * from S_CadSenhaNivel"),
                             QStringLiteral("where CodSenha IN (:lista)"), QStringLiteral("ORDER BY CodSenha, Codigo")},
                            QStringLiteral("CodSenha"),
                            [](db::Query& b, DoUsuario& u) {
                                if (u.temNiveis)
                                    return;
                                u.temNiveis = true;
                                for (int n = 1; n <= kDireitos; ++n)
                                    u.niveis[size_t(n - 1)] = b.fieldByName(QStringLiteral("Nivel%1").arg(n)).asBoolean();
                            }});
    // SEN_Codigo of the list's row is the key matched against Em_CodCliente and CodSenha. leituras
    // has been moved from and must not be used after this.
    relatorio::LotePorChave<DoUsuario> lote(QStringLiteral("SEN_Codigo"), std::move(leituras));
    const DoUsuario nenhum;
    // The birthday's function below holds this variable by reference, so pointing it at another
    // user is enough to change what that function returns. It starts at the blank user and is
    // never null.
    const DoUsuario* usuario = &nenhum;

    auto texto = [](const char* campo) {
        // Keeps the pointer, not a copy of the name: pass string literals, which outlive the
        // table.
        return [campo](db::Query& q) { return q.fieldByName(QLatin1String(campo)).asString(); };
    };
    // The order here is the order of the columns in the sheet. The rights are not in the table
    // because their single box stands for 40 columns; they are written after it.
    const std::vector<Coluna> colunas = {
        {CB_Usuario, texto("Sen_Nome")},
        {CB_Cidade, texto("Sen_Cidade")},
        {CB_Nome, texto("Sen_Assina")},
        {CB_Depto, texto("Sen_Departamento")},
        {CB_Fone, texto("Sen_Telefone")},
        {CB_Fax, texto("Sen_Fax")},
        {CB_EMail, texto("Sen_Email")},
        {CB_CPF, texto("Sen_CPF")},
        {CB_Cartao, texto("Sen_Credenc")},
        {CB_Dmm, texto("RegDMM")},
        {CB_Idioma, [](db::Query& q) { return idioma(q.fieldByName(QStringLiteral("Sen_Idioma")).asInteger()); }},
        {CB_Aniv, [&usuario](db::Query&) { return usuario->aniversario; }},
    };

    {
        TF_Endereco endereco;
        sheet.cell(1, 2).setValue(endereco.EdRazao);
    }

    // Header row: "." in A3, the ticked boxes in the fixed order, the profile,
    // then the rights.
    sheet.cell(3, 1).setValue(QStringLiteral("."));
    // Incremented before each use, so the headings start in B. With CB_Usuario, CB_CPF and
    // CB_Nivel ticked, B and C hold the two texts, D the profile, and rights 1 to 40 fill columns
    // 5 to 44, E to AR.
    int col = 1;
    for (const Coluna& c : colunas)
        if (c.caixa->isChecked())
            sheet.cell(3, ++col).setValue(c.caixa->text());
    sheet.cell(3, ++col).setValue(Tr(QStringLiteral("Perfil")));
    if (niveis)
        for (int n = 1; n <= kDireitos; ++n)
            sheet.cell(3, ++col).setHorizontalAlignment(excel::AlignCenter).setValue(QString::number(n));
    // The head's look before the rows, which leave for the file once
    // written; the columns are fitted from the headings' row.
    const excel::Range cabecalho = sheet.range(3, 2, 3, kColunaZ);
    excel::styleListHead(sheet.cell(1, 2), cabecalho);
    sheet.fitFrom(3);

    int row = 3;
    for (senha.first(); !senha.eof(); senha.next()) {
        ++row;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Must come before the row's cells, which read the birthday and the rights through
        // usuario. A null answer falls back on the blank user, so those cells come out empty.
        const DoUsuario* lido = lote.linha(senha);
        usuario = lido ? lido : &nenhum;
        sheet.cell(row, 1).setValue(QString());
        col = 1;
        // The "@" format marks the cell as text, so a C.P.F. with leading zeros keeps them.
        auto escreve = [&](const QString& valor) {
            sheet.cell(row, ++col).setNumberFormat(QStringLiteral("@")).setValue(valor);
        };
        for (const Coluna& c : colunas)
            if (c.caixa->isChecked())
                escreve(c.valor(senha));
        escreve(senha.fieldByName(QStringLiteral("Sen_PerfilNome_Truck")).asString());
        // "OK" marks a granted right; a right that is off and a user without a rights row both
        // give an empty cell.
        if (niveis)
            for (int n = 1; n <= kDireitos; ++n)
                escreve(usuario->temNiveis && usuario->niveis[size_t(n - 1)] ? QStringLiteral("OK") : QString());
        // Comes after the last cell of the row: nothing may be written to it from here on.
        sheet.release(row);
    }
    excel::fitList(sheet, cabecalho, row + 2);
}
