/*
 * Turns the choices of a filter form into one SELECT on the session's qyLogSen and shows the
 * result in the modal list. The period is mandatory; one extra filter and the kind of row each add
 * at most one condition, and the order always comes last. Changing the filter resets the name
 * field and the hidden user code, which only the user lookup fills. The query is left open just
 * while the list is shown, and the list, its workbook and its delete dialog all depend on the
 * statement built here.
 */
#include "users/U_LogSenhaPre.h"

#include "calendar/U_Periodo.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "users/U_LogSenha.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

namespace {

// Follows the order of RG_Filtro's items. The value also picks the message in SB_IniciarClick, so
// the three lists have to change together.
enum Filtro { FiltroPeriodo, FiltroWindows, FiltroKelmora, FiltroMaquina };
// Follows the order of RG_Tipo's items; TipoTodos adds no condition to the search.
enum Tipo { TipoRelatorios, TipoLogin, TipoTodos };

// The orders of the list, one per item of "Ordenar:". Each ends with the
// row's key (the later login first, as the times go), so logins of one
// second come alike in the list and in its workbook's pass.
const char* const kOrdens[] = {
    "ORDER BY LS_DataIN Desc, LS_HoraIN Desc, LS_Codigo Desc",
    "ORDER BY LS_LogWindows, LS_DataIN Desc, LS_HoraIN Desc, LS_Codigo Desc",
    "ORDER BY LS_LogKelmora, LS_DataIN Desc, LS_HoraIN Desc, LS_Codigo Desc",
    "ORDER BY LS_Maquina, LS_DataIN Desc, LS_HoraIN Desc, LS_Codigo Desc",
    "ORDER BY LS_Opera2, LS_DataIN Desc, LS_HoraIN Desc, LS_Codigo Desc",
};

} // namespace

TF_LogSenhaPre::TF_LogSenhaPre(QWidget* owner) : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("F_LogSenhaPre"));
    setWindowTitle(QStringLiteral("Relatório de Login"));

    auto* periodo = named(new QGroupBox(QStringLiteral("Período:"), this), "GroupBox1");
    DateEdit1 = named(new ui::DateEdit(periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(periodo), "DateEdit2");
    CheckBox1 = named(new QCheckBox(periodo), "CheckBox1");
    CheckBox2 = named(new QCheckBox(periodo), "CheckBox2");
    CheckBox3 = named(new QCheckBox(periodo), "CheckBox3");
    CheckBox4 = named(new QCheckBox(periodo), "CheckBox4");
    DispoePeriodo(periodo, QStringLiteral("Inicial:"), DateEdit1, QStringLiteral("Final:"), DateEdit2, CheckBox1,
                  CheckBox2, CheckBox3, CheckBox4);

    Label4 = named(new QLabel(QStringLiteral("Período:"), this), "Label4");
    Label3 = named(new QLabel(QStringLiteral("Após o dia "), this), "Label3");
    L_DtApaga = named(new QLabel(this), "L_DtApaga");
    Label5 = named(new QLabel(QStringLiteral("inclusive."), this), "Label5");
    auto* apaga = new QHBoxLayout;
    for (QLabel* l : {Label4, Label3, L_DtApaga, Label5})
        apaga->addWidget(l);
    apaga->addStretch();

    RG_Filtro = new ui::RadioGroup(QStringLiteral("RG_Filtro"), QStringLiteral("Filtro:"),
                                         {QStringLiteral("Período"), QStringLiteral("Login Windows"),
                                          QStringLiteral("Login Kelmora"), QStringLiteral("Máquina")},
                                         1, this);
    RG_Filtro->setItemIndex(FiltroPeriodo);
    GB_Digite = named(new QGroupBox(QStringLiteral("Período:"), this), "GB_Digite");
    EdNome = named(new QLineEdit(GB_Digite), "EdNome");
    // Fits the initial filter, which needs no text. RG_FiltroClick opens the field for the filters
    // that are typed.
    EdNome->setReadOnly(true);
    BB_PegaSenha = named(new QPushButton(QStringLiteral("Login Kelmora"), GB_Digite), "BB_PegaSenha");
    BB_PegaSenha->hide();
    // Never shown: it carries the Sen_Codigo of the user picked, which SB_IniciarClick turns back
    // into a number for the query.
    L_CNS = named(new QLabel(GB_Digite), "L_CNS");
    L_CNS->hide();
    auto* digite = new QHBoxLayout(GB_Digite);
    digite->addWidget(EdNome, 1);
    digite->addWidget(BB_PegaSenha);
    digite->addWidget(L_CNS);

    RG_Tipo = new ui::RadioGroup(QStringLiteral("RG_Tipo"), QStringLiteral("Tipo:"),
                                       {QStringLiteral("Relatórios"), QStringLiteral("Login Sistema"),
                                        QStringLiteral("ALL")},
                                       1, this);
    RG_Tipo->setItemIndex(TipoTodos);
    GB_Tipo = named(new QGroupBox(QStringLiteral("Tipo de Relatórios:"), this), "GB_Tipo");
    Memo1 = named(new QPlainTextEdit(GB_Tipo), "Memo1");
    Memo1->setReadOnly(true);
    (new QVBoxLayout(GB_Tipo))->addWidget(Memo1);

    // The item's index selects the entry of kOrdens, so items and orders must stay in step.
    RG_Ordenar = new ui::RadioGroup(QStringLiteral("RG_Ordenar"), QStringLiteral("Ordenar:"),
                                          {QStringLiteral("Data IN"), QStringLiteral("Login Windows"),
                                           QStringLiteral("Login Kelmora"), QStringLiteral("Máquina"),
                                           QStringLiteral("Ref.: 2")},
                                          1, this);
    RG_Ordenar->setItemIndex(0);

    SB_Iniciar = named(new QPushButton(QStringLiteral("Iniciar Pesquisa"), this), "SB_Iniciar");
    SB_Calendario = ui::textButton(this, "SB_Calendario", QStringLiteral("..."), QStringLiteral("Calendário"));
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("X"), QStringLiteral("Fechar"));

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(RG_Filtro);
    filtros->addWidget(RG_Tipo);
    filtros->addWidget(RG_Ordenar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Iniciar);
    botoes->addStretch();
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(periodo);
    box->addLayout(apaga);
    box->addLayout(filtros);
    box->addWidget(GB_Digite);
    box->addWidget(GB_Tipo);
    box->addLayout(botoes);

    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    connect(RG_Filtro, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_FiltroClick(); }));
    connect(RG_Tipo, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_TipoClick(); }));
    connect(BB_PegaSenha, &QPushButton::clicked, this, ui::guard([this] { BB_PegaSenhaClick(); }));
    connect(SB_Iniciar, &QPushButton::clicked, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, &QDialog::close);
}

void TF_LogSenhaPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    // The oldest day the automatic purge at login keeps.
    L_DtApaga->setText(InicioMesRetrasado());
}

void TF_LogSenhaPre::RG_FiltroClick()
{
    // Everything returns to the neutral state first and each case then opens only what it needs. A
    // name or code left from the previous filter can thus not slip into the next search.
    EdNome->clear();
    L_CNS->clear();
    EdNome->setReadOnly(true);
    BB_PegaSenha->hide();
    switch (RG_Filtro->itemIndex()) {
    case FiltroPeriodo:
        GB_Digite->setTitle(QStringLiteral("Período:"));
        break;
    case FiltroWindows:
        GB_Digite->setTitle(QStringLiteral("Login Windows:"));
        EdNome->setReadOnly(false);
        break;
    case FiltroKelmora:
        BB_PegaSenha->show();
        GB_Digite->setTitle(QStringLiteral("Login Kelmora:"));
        // The lookup opens at once, and the button remains for choosing again. The field stays
        // read-only here, so the name cannot be typed apart from its code. As long as no user is
        // picked it stays empty and SB_IniciarClick refuses to search.
        BB_PegaSenhaClick();
        break;
    case FiltroMaquina:
        GB_Digite->setTitle(QStringLiteral("Máquina:"));
        EdNome->setReadOnly(false);
        break;
    }
}

void TF_LogSenhaPre::BB_PegaSenhaClick()
{
    // Inactive users too: the log keeps the rows of users who left.
    ChamaPre(
        this, QStringLiteral("Login Kelmora"), QStringLiteral("senha"),
        [this](db::Query& q) {
            // The name is what the user sees and what the check for an empty field looks at, while
            // the search itself uses the code. Both must be set together.
            EdNome->setText(q.fieldByName(QStringLiteral("Sen_Nome")).asString());
            L_CNS->setText(q.fieldByName(QStringLiteral("Sen_Codigo")).asString());
        },
        QStringLiteral("relatorio"));
}

void TF_LogSenhaPre::RG_TipoClick()
{
    // A copy of the font is changed and set back, so family and size stay as they were. The group
    // is bold only while "Relatórios" is selected.
    QFont f = GB_Tipo->font();
    f.setBold(RG_Tipo->itemIndex() == TipoRelatorios);
    GB_Tipo->setFont(f);
}

void TF_LogSenhaPre::SB_IniciarClick()
{
    // A non-empty answer means the period cannot be used; the form stays open for a correction.
    if (!ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty())
        return;
    const int filtro = RG_Filtro->itemIndex();
    // Checked before the query is touched, so a refused search leaves its statement as it was.
    if (filtro != FiltroPeriodo && EdNome->text().isEmpty()) {
        // Indexed by the filter; the first entry only fills the place of FiltroPeriodo, which the
        // condition above excludes.
        const char* const falta[] = {"", "Necessário escolher Login Windows.", "Necessário escolher Login Kelmora.",
                                     "Necessário escolher Máquina."};
        MD.execute(QString::fromUtf8(falta[filtro]), ui::mkInformation, 0);
        return;
    }

    db::Query& q = session().cad1().qyLogSen;
    // The query is shared and still holds the text of the last search, so it is closed and emptied
    // before the new one is built.
    q.close();
    q.SQL.clear();
    // The period is always part of the statement, which lets every later condition simply start
    // with "and". Both days are included.
    q.SQL << QStringLiteral("SELECT * from S_LogSenha") << QStringLiteral("where LS_DataIN >= :ppIni")
          << QStringLiteral("and   LS_DataIN <= :ppFim");
    q.paramByName(QStringLiteral("ppIni")).setAsDate(DateEdit1->value());
    q.paramByName(QStringLiteral("ppFim")).setAsDate(DateEdit2->value());
    // Each branch adds its line and sets its parameter together, so a filter not chosen leaves no
    // parameter without a value.
    if (filtro == FiltroWindows) {
        q.SQL << QStringLiteral("and LS_LogWindows LIKE :ppLW");
        // The text is matched as a beginning: "AD" finds "ADMIN" but not "HEAD". A % or _ typed by
        // the user acts as a wildcard too.
        q.paramByName(QStringLiteral("ppLW")).setAsString(EdNome->text() + QLatin1Char('%'));
    } else if (filtro == FiltroKelmora) {
        // By code: a user renamed since the login is still found.
        q.SQL << QStringLiteral("and LS_CodKelmora = :ppLN");
        q.paramByName(QStringLiteral("ppLN")).setAsInteger(L_CNS->text().toInt());
    } else if (filtro == FiltroMaquina) {
        q.SQL << QStringLiteral("and LS_Maquina LIKE :ppMQ");
        // Also a beginning: "PC0" finds "PC01" and "PC02", so one search can cover a group of
        // machines.
        q.paramByName(QStringLiteral("ppMQ")).setAsString(EdNome->text() + QLatin1Char('%'));
    }
    const int tipo = RG_Tipo->itemIndex();
    // Rows written under the unit name U_Inicio count as system logins and the other names as
    // reports. In SQL a null LS_NomeUnit satisfies neither comparison, so such a row appears only
    // under "ALL".
    if (tipo == TipoRelatorios || tipo == TipoLogin) {
        q.SQL << (tipo == TipoRelatorios ? QStringLiteral("and LS_NomeUnit <> :ppUnit")
                                         : QStringLiteral("and LS_NomeUnit = :ppUnit"));
        q.paramByName(QStringLiteral("ppUnit")).setAsString(QStringLiteral("U_Inicio"));
    }
    // The index is held between 0 and 4, the ends of kOrdens: with no item chosen, -1 becomes 0
    // and the list is ordered by date. It must be the last line added, as conditions cannot follow
    // ORDER BY.
    q.SQL << QLatin1String(kOrdens[qBound(0, RG_Ordenar->itemIndex(), 4)]);
    q.open();
    q.first();
    // An empty result is recognised by the key, which is not above zero when there is no row to
    // read.
    if (q.fieldByName(QStringLiteral("LS_Codigo")).asInteger() <= 0) {
        MD.execute(QStringLiteral("Não existe movimento para este período."), ui::mkInformation, 0);
    } else {
        TF_LogSenha lista(this);
        // The labels are more than display: the workbook's second row is written from them, so
        // they are filled before the list is shown.
        lista.LabDe->setText(DateEdit1->dateText());
        lista.LabAte->setText(DateEdit2->dateText());
        ui::showModal(lista);
    }
    // The list form was destroyed at the end of its block, so its grid is no longer attached when
    // the rows go.
    q.close();
}
