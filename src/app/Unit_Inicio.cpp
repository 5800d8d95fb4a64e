#include "Unit_Inicio.h"

#include "app/Startup.h"
#include "app/Temporarios.h"
#include "app/U_InicioSenha.h"
#include "app/U_MenuGeral.h"
#include "app/Unit_Menu.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "company/U_Endereco.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Central.h"
#include "data/U_DM_Geral.h"
#include "data/UpdateColumnsCheck.h"
#include "platform/db/Connection.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Password.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "trucking/SerieCTRC.h"

#include <QKeyEvent>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using ui::named;

namespace {

// Names and passwords are typed in upper case, at most 8 characters.
void upperCaseEdit(QLineEdit* e)
{
    e->setMaxLength(8);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
        }
    });
}

// The text an exception carries, as the error boxes show it.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const db::DbError*>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

TF_Inicio::TF_Inicio() : ui::Form(nullptr), qyBusca(&session().connection())
{
    setObjectName(QStringLiteral("F_Inicio"));
    setWindowTitle(QStringLiteral("KELMORA do Brasil"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Escape does not close the login window: only "Sair" (with its question)
    // or the system closing the window ends the program from here.
    closeOnlyThroughButtons();
    qyBusca.setObjectName(QStringLiteral("qyBusca"));

    EditData = named(new QLineEdit(this), "EditData");
    EditData->setReadOnly(true);
    EditData->setFocusPolicy(Qt::NoFocus);
    L_Causa = named(new QLabel(this), "L_Causa");
    L_Causa->setWordWrap(true);
    L_Causa->setTextFormat(Qt::PlainText);
    L_Causa->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Causa->setStyleSheet(QStringLiteral("color: red;"));
    L_Causa->hide();
    Label4 = named(new QLabel(QStringLiteral("TRUCKING"), this), "Label4");
    Label4->setStyleSheet(QStringLiteral("font: bold 18pt;"));
    Label1 = named(new QLabel(QStringLiteral("Versão"), this), "Label1");
    L_Versao = named(new QLabel(QStringLiteral("99.99.99"), this), "L_Versao");
    L_Valida = named(new QLabel(this), "L_Valida");
    L_Valida->hide();
    I_Bandei = named(new QLabel(this), "I_Bandei");
    Image1 = named(new QLabel(this), "Image1");
    Image2 = named(new QLabel(this), "Image2");
    Image2->setPixmap(QPixmap(QStringLiteral(":/pictures/semconexao.png")));
    Image2->hide();
    L_Nome = named(new QLabel(QStringLiteral("Usuário:"), this), "L_Nome");
    EditNome = named(new QLineEdit(this), "EditNome");
    upperCaseEdit(EditNome);
    L_Senha = named(new QLabel(QStringLiteral("Senha:"), this), "L_Senha");
    EditSenha = named(new QLineEdit(this), "EditSenha");
    upperCaseEdit(EditSenha);
    EditSenha->setEchoMode(QLineEdit::Password);
    EditSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // '#'
    BB_Inicio = named(new QPushButton(QStringLiteral("OK"), this), "BB_Inicio");
    BB_Sair = named(new QPushButton(QStringLiteral("Sair"), this), "BB_Sair");
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = named(new QLabel(this), "StatusPanel0");
    StatusPanel0->setFixedWidth(425);
    StatusBar1->addWidget(StatusPanel0);

    auto* head = new QHBoxLayout;
    head->addWidget(I_Bandei);
    head->addWidget(Label4, 1, Qt::AlignCenter);
    auto* ver = new QHBoxLayout;
    ver->addStretch();
    ver->addWidget(Label1);
    ver->addWidget(L_Versao);
    ver->addWidget(L_Valida);
    auto* grid = new QGridLayout;
    grid->addWidget(L_Nome, 0, 0);
    grid->addWidget(EditNome, 0, 1);
    grid->addWidget(L_Senha, 1, 0);
    grid->addWidget(EditSenha, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BB_Inicio);
    buttons->addWidget(BB_Sair);
    auto* box = new QVBoxLayout(this);
    box->addLayout(head);
    box->addWidget(EditData);
    box->addWidget(L_Causa);
    box->addWidget(Image1, 0, Qt::AlignCenter);
    box->addWidget(Image2, 0, Qt::AlignCenter);
    box->addLayout(grid);
    box->addLayout(buttons);
    box->addLayout(ver);
    box->addWidget(StatusBar1);
    setFixedWidth(440);

    for (QWidget* w : {static_cast<QWidget*>(EditNome), static_cast<QWidget*>(EditSenha),
                       static_cast<QWidget*>(BB_Inicio), static_cast<QWidget*>(BB_Sair)})
        w->installEventFilter(this);
    connect(BB_Sair, &QPushButton::clicked, this, ui::guard([this] { BB_SairClick(); }));
    connect(BB_Inicio, &QPushButton::clicked, this, ui::guard([this] { BB_InicioClick(); }));
    BB_Inicio->setDefault(true);

    // Another copy finds this window by its class and caption.
    token_.announce(QStringLiteral("TF_Inicio"), windowTitle());
    session().translator().registerForm(this);
    FormCreate();
}

TF_Inicio::~TF_Inicio()
{
    if (Session* s = Session::current()) {
        if (s->menu == F_Menu.get())
            s->menu = nullptr;
        if (s->menuGeral == F_MenuGeral.get())
            s->menuGeral = nullptr;
    }
}

void TF_Inicio::FormCreate()
{
    // Dates "dd/MM/yyyy", "," decimals and "." thousands: the program's formats
    // are fixed in every language (platform/text); widgets follow the same locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TF_Inicio::changeEvent(QEvent* e)
{
    ui::Form::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange)
        token_.announce(QStringLiteral("TF_Inicio"), windowTitle());
}

QString TF_Inicio::formatServerDate(const QDateTime& dt, const QString& localeName)
{
    const QLocale loc(localeName);
    const QDate d = dt.date();
    const QTime t = dt.time();
    int h12 = t.hour() % 12;
    if (h12 == 0)
        h12 = 12;
    return QStringLiteral(" %1, %2  %3  %4,  %5:%6 %7")
        .arg(loc.dayName(d.dayOfWeek(), QLocale::LongFormat))
        .arg(d.day())
        .arg(loc.monthName(d.month(), QLocale::LongFormat))
        .arg(d.year())
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void TF_Inicio::FormShow()
{
    Session& s = session();
    // 1. The shared data modules, in this order.
    s.createDataModules();
    // 2. The desktop's own separators, kept only when they are "," or ".".
    const QLocale sys = QLocale::system();
    const QString dec = sys.decimalPoint();
    const QString tho = sys.groupSeparator();
    if (dec == QLatin1String(",") || dec == QLatin1String("."))
        s.SepDecimalWindows = dec;
    if (tho == QLatin1String(",") || tho == QLatin1String("."))
        s.SepMilharWindows = tho;
    // 3. The routine holder and the session store.
    s.createFuncao();
    s.createConstantes();
    // 4.
    Label1->setText(Tr(QStringLiteral("Versão")));
    L_Nome->setText(Tr(QStringLiteral("Usuário:")));
    L_Senha->setText(Tr(QStringLiteral("Senha:")));
    BB_Sair->setText(Tr(QStringLiteral("Sair")));
    // 5. The server's date and time; without a server only "Sair" works.
    bool conectado = false;
    try {
        s.ensureConnected();
        qyBusca.close();
        qyBusca.SQL.clear();
        qyBusca.SQL << QStringLiteral("SELECT GetDate()vHoje");
        qyBusca.open();
        EditData->setText(formatServerDate(qyBusca.fieldByName(QStringLiteral("vHoje")).asDateTime(), s.regionalLocale()));
        qyBusca.close();
        conectado = true;
    } catch (const std::exception& e) {
        qyBusca.close();
        // What was reached and why it failed, here and where an administrator
        // looks when the window is long gone.
        L_Causa->setText(errorText(e));
        L_Causa->show();
        sys::logProblem(L_Causa->text());
        EditData->setText(Tr(QStringLiteral("Computador sem conexão com o servidor.")));
        EditData->setStyleSheet(QStringLiteral("color: red;"));
        Image2->show();
        Image1->hide();
        BB_Inicio->setEnabled(false);
    }
    // A module query that does not return a column its update object writes
    // would save NULL over that column: such a program is not started.
    if (conectado) {
        try {
            checkUpdateColumns(s);
        } catch (const db::DbError& e) {
            MD.execute(e.message(), ui::mkError, PegaIdioma());
            BB_Inicio->setEnabled(false);
        }
    }
    // 6. The login picture of the company profile.
    {
        TF_Endereco endereco;
        if (!endereco.ImageEntrada.isNull())
            Image1->setPixmap(QPixmap::fromImage(endereco.ImageEntrada));
    }
    // 7.
    EditNome->setFocus();
}

void TF_Inicio::BB_SairClick()
{
    if (MD.execute(Tr(QStringLiteral("Confirma que deseja fechar a sessão ?")), ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::YesNo) == ui::mrYes)
        session().Terminate();
}

void TF_Inicio::showHint(const QString& text)
{
    StatusPanel0->setText(Tr(text));
}

bool TF_Inicio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == EditNome)
            showHint(QStringLiteral("Digite o Nome."));
        else if (watched == EditSenha)
            showHint(QStringLiteral("Digite sua Senha."));
        else if (watched == BB_Inicio)
            showHint(QStringLiteral("Iniciar sistema."));
        else if (watched == BB_Sair)
            showHint(QStringLiteral("Finalizar sistema."));
    } else if (event->type() == QEvent::FocusOut && watched == BB_Sair) {
        EditNome->setFocus();
    }
    return ui::Form::eventFilter(watched, event);
}

void TF_Inicio::closeEvent(QCloseEvent* e)
{
    ui::runGuarded([this] { FormCloseQuery(); });
    ui::Form::closeEvent(e);
}


bool TF_Inicio::FormCloseQuery()
{
    Session& s = session();
    if (s.hasDataModules() && s.constantes().ECodLogSen != QLatin1String("0"))
        GravaSaidaLogSenha();
    return true;
}

void TF_Inicio::CarregaUsuario(db::Query& q)
{
    TF_Constantes& c = session().constantes();
    auto f = [&q](const char* name) { return q.fieldByName(QLatin1String(name)).asString(); };
    CarregaUsuarioSessao(q);
    c.EEmpresa = f("Empresa");
    c.EVendCod = f("VendCod");
    c.EVendNome = f("VendNome");
    c.EFilialCod = f("FilialCod");
    c.EFilialNome = f("Filial");
    c.EVersao = L_Versao->text();
    if (q.fieldByName(QStringLiteral("VendCod")).isNull())
        c.EVendCod.clear();
}

void TF_Inicio::CarregaNiveis()
{
    TF_Constantes& c = session().constantes();
    qyBusca.close();
    qyBusca.SQL.clear();
    qyBusca.SQL << QStringLiteral("SELECT * from S_CadSenhaNivel") << QStringLiteral("where CodSenha = :ppSen");
    qyBusca.paramByName(QStringLiteral("ppSen")).setAsInteger(c.EUsuCodigo.toInt());
    qyBusca.open();
    if (qyBusca.fieldByName(QStringLiteral("CodSenha")).asInteger() > 0) {
        for (int n = 1; n <= 100; ++n)
            c.E_Niv[n] = qyBusca.fieldByName(QStringLiteral("Nivel%1").arg(n)).asString();
    }
    qyBusca.close();
}

bool TF_Inicio::ConfereTrocaSenha()
{
    Session& s = session();
    db::Query& q = s.geral().qyBusca;
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("SELECT Sen_Codigo, Sen_Senha, Sen_Altera,") << QStringLiteral("sen_Nome, Sen_Prazo from CadSenha")
          << QStringLiteral("where SEN_Codigo = :pp1");
    q.paramByName(QStringLiteral("pp1")).setAsInteger(s.constantes().EUsuCodigo.toInt());
    q.open();
    const QDate login = text::parseDate(s.constantes().EDataServ);
    const int prazo = q.fieldByName(QStringLiteral("Sen_Prazo")).asInteger();
    const QDate altera = q.fieldByName(QStringLiteral("Sen_Altera")).asDate();
    // An empty change date is the zero date: always too old.
    const QDate base = altera.isValid() ? altera : QDate(1899, 12, 30);
    bool ok = true;
    if (prazo > 0 && base.addDays(prazo) < login) {
        TF_InicioSenha dlg(q.fieldByName(QStringLiteral("Sen_Codigo")).asInteger(),
                           q.fieldByName(QStringLiteral("Sen_Senha")).asString());
        ui::showModal(dlg);
        ok = dlg.RetornoInicioSenha != QLatin1String("cancela");
    }
    q.close();
    return ok;
}

namespace {

// The newest build date that ever logged in: raised, never lowered.
void GravaVersao(const QDate& versao)
{
    db::Connection& c = session().connection();
    db::Transaction tx(c);
    if (c.engine() == db::Engine::PostgreSQL)
        c.exec(QStringLiteral("LOCK TABLE Versao IN SHARE ROW EXCLUSIVE MODE")); // one login at a time decides
    const int rows = c.scalar(QStringLiteral("SELECT COUNT(1) from Versao")).toInt();
    if (rows > 0) {
        const QDate campo = c.scalar(QStringLiteral("SELECT MAX(Truck) from Versao")).toDate();
        if (!campo.isValid() || campo < versao)
            c.exec(QStringLiteral("UPDATE Versao set Truck = :versao"), {{QStringLiteral("versao"), QDateTime(versao, QTime(0, 0))}});
    } else {
        c.exec(QStringLiteral("INSERT INTO Versao (Truck) values (:versao)"), {{QStringLiteral("versao"), QDateTime(versao, QTime(0, 0))}});
    }
    tx.commit();
}

} // namespace

void TF_Inicio::BB_InicioClick()
{
    Session& s = session();
    TF_Constantes& c = s.constantes();
    // 1.
    AplicaIdioma();
    // 2.
    if (refuseCopyInUse())
        return;
    // 3.
    FormCreate();
    // 4.
    qyBusca.close();
    qyBusca.SQL.clear();
    qyBusca.SQL << QStringLiteral("SELECT GetDate()vHoje");
    qyBusca.open();
    const QDate hoje = qyBusca.fieldByName(QStringLiteral("vHoje")).asDateTime().date();
    qyBusca.close();
    // 5. The user by name only; the password is checked here against its hash,
    // so it never travels in a statement.
    qyBusca.SQL.clear();
    qyBusca.SQL << QStringLiteral("SELECT Sen_Codigo, Empresa, Sen_Idioma, Sen_Nome, Sen_Senha, Sen_Assina,")
                << QStringLiteral("Sen_Cidade, Sen_Departamento, Sen_Telefone, Sen_Fax, Sen_Email, Sen_CPF,")
                << QStringLiteral("Sen_Credenc, Sen_Inativo, VendNome, VendCod, FilialCod, Filial, Sen_Prazo from CadSenha")
                << QStringLiteral("where UPPER(SEN_Nome) = UPPER(:pp1)");
    qyBusca.paramByName(QStringLiteral("pp1")).setAsString(EditNome->text());
    qyBusca.open();
    const QString stored = qyBusca.fieldByName(QStringLiteral("Sen_Senha")).asString();
    // 6. A wrong name and a wrong password give the same answer.
    // An unknown name is checked against a hash of its own, so it takes as long
    // as a wrong password and the answer's timing tells nothing either.
    const QString semUsuario = sys::unknownUserHash();
    const bool existe = qyBusca.fieldByName(QStringLiteral("Sen_Codigo")).asInteger() >= 1;
    const bool confere = sys::verifyPassword(existe ? stored : semUsuario, EditSenha->text());
    if (!existe || !confere) {
        qyBusca.close();
        MD.execute(Tr(QStringLiteral("Nome / Senha inválido.")), ui::mkInformation, PegaIdioma());
        return;
    }
    // 7.
    if (qyBusca.fieldByName(QStringLiteral("Sen_Inativo")).asBoolean()) {
        qyBusca.close();
        MD.execute(Tr(QStringLiteral("Usuário Inativo.")), ui::mkInformation, PegaIdioma());
        EditNome->clear();
        EditSenha->clear();
        return;
    }
    // 8.
    CarregaUsuario(qyBusca);
    // 9.
    c.EDataServ = text::formatDate(hoje);
    c.ECheckVer1 = L_Valida->text();
    // 10.
    const int idioma = qyBusca.fieldByName(QStringLiteral("Sen_Idioma")).asInteger();
    if (idioma >= 1 && idioma <= 3)
        c.EdTraducao = QString::number(idioma);
    const int codigo = qyBusca.fieldByName(QStringLiteral("Sen_Codigo")).asInteger();
    qyBusca.close();
    // A password kept in the clear is hashed at its first good use.
    if (!sys::isPasswordHash(stored))
        s.connection().exec(QStringLiteral("UPDATE CadSenha SET Sen_Senha = :h WHERE SEN_Codigo = :c"),
                            {{QStringLiteral("h"), sys::hashPassword(EditSenha->text())}, {QStringLiteral("c"), codigo}});
    // 11.
    CarregaNiveis();
    // 12.
    hide();
    setWindowTitle(QStringLiteral("TRUCK"));
    // From here on no window is visible: a failure must end the program rather
    // than leave it running unseen.
    // The ways out of a working session (the exit dialog, the version check)
    // stamp the logout themselves and keep their time; a failure, or an end
    // that left the row open, is stamped here.
    bool falhou = false;
    try {
        abreMenuPrincipal();
    } catch (const db::SilentAbort&) {
        // the box was shown by whoever aborted
        falhou = true;
    } catch (const std::exception& e) {
        falhou = true;
        MD.execute(errorText(e), ui::mkError, PegaIdioma());
    }
    if (c.ECodLogSen != QLatin1String("0"))
        ui::runGuarded([&] {
            if (falhou || !s.connection().scalar(QStringLiteral("SELECT LS_Codigo FROM S_LogSenha WHERE LS_Codigo = :c "
                                                                 "AND LS_DataOUT IS NULL"),
                                                 {{QStringLiteral("c"), c.ECodLogSen.toInt()}})
                                  .isNull())
                GravaSaidaLogSenha();
        });
    s.Terminate();
}

void TF_Inicio::abreMenuPrincipal()
{
    Session& s = session();
    TF_Constantes& c = s.constantes();
    // 13. The main window, with the company's picture and name.
    F_Menu = std::make_unique<TF_Menu>();
    s.menu = F_Menu.get();
    {
        TF_Endereco endereco;
        F_Menu->ImageDoMenu->setPixmap(QPixmap::fromImage(endereco.ImageMenuPrincipal));
        F_Menu->setWindowTitle(endereco.EditRazao);
    }
    // 14. An expired password must be changed before anything else.
    if (!ConfereTrocaSenha())
        return;
    // 15.
    PreparaDiretorioBDE();
    // A document series this user's last run left held (it stopped while
    // numbering) is free again: nothing of this run holds one yet. Not
    // reason enough to stop the login when it fails.
    s.connection().tryWork([&] { serie::soltaAoIniciar(s.connection(), c.ENome); });
    // 16.
    GravaLogSenha(QStringLiteral("U_Inicio"), QStringLiteral("Botão OK"), QStringLiteral("Tela de Login do Sistema"),
                  QString(), QString(), QString());
    // 17.
    GravaVersao(text::parseDate(c.ECheckVer1));
    // 18.
    F_MenuGeral = std::make_unique<TF_MenuGeral>();
    s.menuGeral = F_MenuGeral.get();
    // 19. The user's language, through the main window's own item (which also
    // runs the after-command routine once).
    if (c.EdTraducao == QLatin1String("1"))
        F_Menu->Idioma_PORClick();
    else if (c.EdTraducao == QLatin1String("2"))
        F_Menu->Idioma_INGClick();
    else if (c.EdTraducao == QLatin1String("3"))
        F_Menu->Idioma_ESPClick();
    // 20.
    s.createMsg();
    // 21. The whole working session runs inside this call.
    if (!s.terminated())
        ui::showModal(*F_Menu);
}
