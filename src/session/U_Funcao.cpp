/*
 * Holds the shared routines that act on the session: stamping rows, checking rights, keeping the
 * login log, looking up users and reading lock dates. They take the user and the language from the
 * session store rather than as arguments, so CarregaUsuarioSessao must have filled it before
 * stamps carry the right name. Routines that write a time call PegaDataServidor first and then
 * read the store. Several work on a query object owned by a form or data module, so they close it
 * and rebuild its SQL before use.
 */
#include "U_Funcao.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Sys.h"
#include "platform/text/Format.h"
#include "platform/ui/Modal.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Msg.h"
#include "platform/i18n/Translator.h"
#include "users/U_SenhaMostra.h"

#include <QLineEdit>

TF_Funcao::TF_Funcao()
    : ui::Form(nullptr, TitleButtons::Kept), qyBusca(&session().connection()), qyAssina(&session().connection())
{
    setObjectName(QStringLiteral("F_Funcao"));
    setWindowTitle(QStringLiteral("FUNÇÕES DE USO GERAL"));
    qyBusca.setObjectName(QStringLiteral("qyBusca"));
    qyAssina.setObjectName(QStringLiteral("qyAssina"));
    DS_Assina.setDataSet(&qyAssina);
}

int PegaIdioma()
{
    return session().constantes().EdTraducao.toInt();
}

// The initializer list saves the session code and the text language before the body replaces them.
// The code counts from 1 and the text language from 0, so "2" sets text language 1.
IdiomaDocumento::IdiomaDocumento(const QString& codigo)
    : sessao_(session().constantes().EdTraducao), textos_(session().translator().textLanguage())
{
    session().constantes().EdTraducao = codigo;
    session().translator().setTextLanguage(codigo.toInt() - 1);
}

IdiomaDocumento::~IdiomaDocumento()
{
    // Puts back both saved values, also when an exception leaves the block. Nested objects must
    // end in reverse order of creation, as local variables do, or an inner language would outlive
    // its document.
    session().constantes().EdTraducao = sessao_;
    session().translator().setTextLanguage(textos_);
}

void CarimbaRegistro(db::Query& q, const QString& prefixo)
{
    // Without this call the stamp would carry the time of whatever server read came last. The
    // prefix "Cus" fills Cus_Usuario, Cus_UsuData and Cus_UsuHora; TF_FuncaoRotina::ConfereEdicao
    // compares the last two to notice another user's save.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(prefixo + QStringLiteral("_Usuario")).setAsString(c.ENome);
    q.fieldByName(prefixo + QStringLiteral("_UsuData")).setAsDate(c.HojeServidor);
    q.fieldByName(prefixo + QStringLiteral("_UsuHora")).setAsDateTime(c.AgoraServidor);
}

int GravaMarca(db::Connection& c, const db::Mark& marca)
{
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    return db::writeMark(c, marca, {k.ENome, k.HojeServidor, k.AgoraServidor});
}

void PreencheNovoServico(db::Query& q)
{
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(QStringLiteral("Sv_Data")).setAsDate(c.HojeServidor);
    q.fieldByName(QStringLiteral("Sv_Hora")).setAsDateTime(c.AgoraServidor);
    for (const char* sn : {"Sv_CargaIMO", "Sv_RecebidaSN", "Sv_EntregaSN"})
        q.fieldByName(QLatin1String(sn)).setAsBoolean(false);
    q.fieldByName(QStringLiteral("Sv_CustCod")).setAsInteger(c.EUsuCodigo.toInt());
    q.fieldByName(QStringLiteral("Sv_CustNome")).setAsString(c.ENome);
    q.fieldByName(QStringLiteral("Sv_FilialNome")).setAsString(c.ECidade);
}

QString NomeViagem(const QString& codigo)
{
    if (codigo == QLatin1String("imp"))
        return Tr(QStringLiteral("Importação"));
    if (codigo == QLatin1String("exp"))
        return Tr(QStringLiteral("Exportação"));
    if (codigo != QLatin1String("nac"))
        return {};
    // Fixed texts by language, not dictionary words.
    switch (PegaIdioma()) {
    case 2:
        return QStringLiteral("Internal / Nacional");
    case 3:
        return QStringLiteral("Interno o Plaza");
    default:
        return QStringLiteral("Interno / Nacional");
    }
}

bool TemNivelSemAviso(const QString& codigo)
{
    // The code completes the field name, so "24" reads E_Niv24. Only the exact text "True" grants
    // the right; a field still holding its own name, its starting value, counts as no right.
    return session().constantes().value(QStringLiteral("E_Niv") + codigo) == QLatin1String("True");
}

void AvisaSemAutorizacao(const QString& codigo)
{
    session().funcao().MD.execute(Tr(QStringLiteral("Necessário autorização")) + QStringLiteral(". (") + codigo
                                      + QStringLiteral(")"),
                                  ui::mkInformation, PegaIdioma());
}

QString ContaReservada()
{
    return session().settings().value(QStringLiteral("users/reserved"), QStringLiteral("KODRIN")).toString();
}

// Shows a message when the right is missing, so a check that must stay silent needs
// TemNivelSemAviso.
bool TemNivel(const QString& codigo)
{
    if (TemNivelSemAviso(codigo))
        return true;
    AvisaSemAutorizacao(codigo);
    return false;
}

void GravaLogSenha(const QString& unit, const QString& op1, const QString& op2, const QString& op3,
                   const QString& op4, const QString& op5)
{
    Session& s = session();
    TF_Constantes& c = s.constantes();
    PegaDataServidor();
    const QString maquina = sys::hostName().left(255);
    const QString logWindows = sys::osUserName().left(255);
    db::Query& q = s.cad1().qyLogSen;
    // A login must not fail for want of its log row: any error here is swallowed.
    const auto handler = q.onUpdateError;
    q.onUpdateError = [](db::Query& qq, const db::DbError&, db::UpdateKind) {
        qq.cancelUpdates();
        return db::UpdateAction::Fail; // no box: the user never sees a log failure
    };
    s.connection().tryWork([&] {
        try {
            q.close();
            q.SQL.clear();
            // The condition asks for negative codes only, so the table is opened for its columns
            // and insert gets its fields without loading the log.
            q.SQL << QStringLiteral("SELECT * from S_LogSenha") << QStringLiteral("where LS_Codigo < 0");
            q.open();
            q.insert();
            // The year comes from the login date held as text, not from the clock read above, so a
            // session that runs past New Year keeps its login year. Text in another format gives
            // an invalid date, whose year is 0.
            q.fieldByName(QStringLiteral("LS_Ano")).setAsInteger(QDate::fromString(c.EDataServ, QStringLiteral("dd/MM/yyyy")).year());
            q.fieldByName(QStringLiteral("LS_Maquina")).setAsString(maquina);
            q.fieldByName(QStringLiteral("LS_LogWindows")).setAsString(logWindows);
            q.fieldByName(QStringLiteral("LS_LogKelmora")).setAsString(c.ENome);
            q.fieldByName(QStringLiteral("LS_CodKelmora")).setAsInteger(c.EUsuCodigo.toInt());
            q.fieldByName(QStringLiteral("LS_DataIN")).setAsDate(c.HojeServidor);
            q.fieldByName(QStringLiteral("LS_HoraIN")).setValue(c.AgoraServidor.time());
            q.fieldByName(QStringLiteral("LS_NomeUnit")).setAsString(unit);
            q.fieldByName(QStringLiteral("LS_Opera1")).setAsString(op1);
            q.fieldByName(QStringLiteral("LS_Opera2")).setAsString(op2);
            q.fieldByName(QStringLiteral("LS_Opera3")).setAsString(op3);
            q.fieldByName(QStringLiteral("LS_Opera4")).setAsString(op4);
            q.fieldByName(QStringLiteral("LS_Opera5")).setAsString(op5);
            q.fieldByName(QStringLiteral("LS_Versao")).setAsString(c.EVersao);
            q.post();
            // Read after post and before close, while the new row is current. Only a row from
            // U_Inicio leaves its code for GravaSaidaLogSenha to find at exit; a row from another
            // unit sets "0".
            c.ECodLogSen = q.fieldByName(QStringLiteral("LS_NomeUnit")).asString() == QLatin1String("U_Inicio")
                ? q.fieldByName(QStringLiteral("LS_Codigo")).asString()
                : QStringLiteral("0");
            q.close();
        } catch (...) {
            // Drops the half-filled row and closes the shared query, then rethrows so that tryWork
            // sees the failure.
            q.cancel();
            q.close();
            throw;
        }
    });
    q.close();
    // The query outlives this call, so its own handler must return, or later updates through it
    // would fail without a message.
    q.onUpdateError = handler;
    LimpaLogSenha();
}

void GravaSaidaLogSenha()
{
    Session& s = session();
    TF_Constantes& c = s.constantes();
    PegaDataServidor();
    db::Query& q = s.cad1().qyLogSen;
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("SELECT * from S_LogSenha") << QStringLiteral("where LS_Codigo = :ppCod");
    q.paramByName(QStringLiteral("ppCod")).setAsInteger(c.ECodLogSen.toInt());
    q.open();
    // A kept code of "0", or one that is not a number, fails this test, and the exit is then not
    // recorded.
    if (q.fieldByName(QStringLiteral("LS_Codigo")).asInteger() > 0) {
        q.edit();
        q.fieldByName(QStringLiteral("LS_DataOUT")).setAsDate(c.HojeServidor);
        q.fieldByName(QStringLiteral("LS_HoraOUT")).setValue(c.AgoraServidor.time());
        q.post();
    }
    q.close();
}

// Deletes rows entered before the date InicioMesRetrasado returns; rows of that day itself stay.
// It runs on the qyBusca of the cad1 module, so a result a caller had open there is closed.
void LimpaLogSenha()
{
    db::Query& q = session().cad1().qyBusca;
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("DELETE from S_LogSenha") << QStringLiteral("where LS_DataIN < :ppIni");
    q.paramByName(QStringLiteral("ppIni")).setAsDate(text::parseDate(InicioMesRetrasado()));
    q.execSql();
}

void MostraUsuario(const QString& nome)
{
    Session& s = session();
    db::Query& q = s.funcao().qyBusca;
    q.close();
    q.SQL.clear();
    // Names are compared without regard to case.
    q.SQL << QStringLiteral("SELECT") << QStringLiteral("Sen_Codigo, Sen_Assina, Sen_Departamento,")
          << QStringLiteral("Sen_Nome,   Sen_Cidade, Sen_Telefone,") << QStringLiteral("Sen_Fax,    Sen_Email")
          << QStringLiteral("from CadSenha") << QStringLiteral("where UPPER(SEN_Nome) = UPPER(:ppNm)");
    q.paramByName(QStringLiteral("ppNm")).setAsString(nome);
    q.open();
    // A name without a row is reported as a deleted user; an empty one gets the Ms_PesqBranco text
    // instead.
    if (q.isEmpty()) {
        s.funcao().MD.execute(nome.isEmpty() ? TF_Msg::caption(s.msg().Ms_PesqBranco) : Tr(QStringLiteral("Usuário Deletado")),
                              ui::mkInformation, PegaIdioma());
    } else {
        TF_SenhaMostra card;
        card.E_Usu->setText(q.fieldByName(QStringLiteral("Sen_Nome")).asString());
        card.E_Cid->setText(q.fieldByName(QStringLiteral("Sen_Cidade")).asString());
        card.E_Nom->setText(q.fieldByName(QStringLiteral("Sen_Assina")).asString());
        card.E_Dep->setText(q.fieldByName(QStringLiteral("Sen_Departamento")).asString());
        card.E_Fon->setText(q.fieldByName(QStringLiteral("Sen_Telefone")).asString());
        card.E_Fax->setText(q.fieldByName(QStringLiteral("Sen_Fax")).asString());
        card.E_Mai->setText(q.fieldByName(QStringLiteral("Sen_Email")).asString());
        ui::showModal(card);
    }
    q.close();
}

QString PegaSiglaMoeda(int codigo)
{
    return session()
        .connection()
        .scalar(QStringLiteral("SELECT Mo_Sigla from A_Moeda\nwhere Mo_Codigo = :ppMd"), {{QStringLiteral("ppMd"), codigo}})
        .toString();
}

void MontaCabecalho(const TF_Endereco& e, const QString& documento)
{
    EnderecoVars& v = session().endereco;
    v.CabRazao = e.EditRazao;
    v.CabFantasia = e.EditFanta;
    v.CabEndereco = e.EditEnd1 + QStringLiteral(" - ") + e.EditEnd2;
    // These variables live in the session, so without the clear a profile with no phone would
    // extend the previous header's text. Phone "1", fax "2" and CEP "3" give "1 - 2 - 3".
    v.CabFones.clear();
    if (!e.EditFone.isEmpty())
        v.CabFones = e.EditFone;
    if (!e.EditFax.isEmpty())
        v.CabFones += QStringLiteral(" - ") + e.EditFax;
    if (!e.EditCep.isEmpty())
        v.CabFones += QStringLiteral(" - ") + e.EditCep;
    // The argument works as a switch and its own text is not used: empty takes SiteGeral, anything
    // else takes the profile's EditCGC.
    v.CabDocumento = documento.isEmpty() ? e.SiteGeral : e.EditCGC;
}

QDate VersaoMaisNova()
{
    return session().connection().scalar(QStringLiteral("SELECT Truck from Versao")).toDate();
}

bool ConfereVersao()
{
    Session& s = session();
    const QDate running = text::parseDate(s.constantes().ECheckVer1);
    const QDate newest = VersaoMaisNova();
    // With no date stored yet there is nothing to compare, so the program may run. Otherwise only
    // the very same date passes; any difference leads to the message and a false result.
    if (!newest.isValid() || newest == running)
        return true;
    const QString br = QStringLiteral("\r\r");
    s.funcao().MD.execute(Tr(QStringLiteral("Necessário atualizar esta versão.")) + br
                              + Tr(QStringLiteral("Versão em uso:")) + QLatin1Char(' ') + text::formatDate(running) + br
                              + Tr(QStringLiteral("Versão Nova:")) + QLatin1Char(' ') + text::formatDate(newest) + br
                              + Tr(QStringLiteral("Operação será Cancelada.")),
                          ui::mkInformation, PegaIdioma());
    return false;
}

namespace {

// Returns the lock date after showing it, or an invalid date in silence, so callers can test the
// result with isValid. Column and table names cannot be bound as parameters and are put into the
// text; the code is bound. For master 7 the financial check reads Cs_Finaliza from S_CostSheet
// where Cs_CodMaster is 7.
QDate checaData(const QString& column, const QString& table, const QString& keyColumn, const QString& param,
                int code, const QString& caption)
{
    Session& s = session();
    // Column and table names come from the fixed list of the four callers below.
    const QDate d = s.connection()
                        .scalar(QStringLiteral("SELECT %1 from %2\nwhere %3 = :%4").arg(column, table, keyColumn, param),
                                {{param, code}})
                        .toDate();
    if (!db::dateSet(d))
        return QDate();
    s.funcao().MD.execute(caption + QLatin1Char(' ') + text::formatDate(d), ui::mkInformation, PegaIdioma());
    return d;
}

// Functions, not constants, so that the caption is translated at each call in the language then in
// force.
QString finalizacao() { return Tr(QStringLiteral("Finalização Financeira:")); }
QString auditoria() { return Tr(QStringLiteral("Auditoria")) + QStringLiteral(":"); }

} // namespace

QDate ChecaFinalizacaoMaster(int master)
{
    return checaData(QStringLiteral("Cs_Finaliza"), QStringLiteral("S_CostSheet"), QStringLiteral("Cs_CodMaster"),
                     QStringLiteral("ppMas"), master, finalizacao());
}

QDate ChecaAuditoriaMaster(int master)
{
    return checaData(QStringLiteral("Cs_Auditoria"), QStringLiteral("S_CostSheet"), QStringLiteral("Cs_CodMaster"),
                     QStringLiteral("ppMas"), master, auditoria());
}

QDate ChecaFinalizacaoReserva(int reserva)
{
    return checaData(QStringLiteral("Cs_Finaliza"), QStringLiteral("S_Cost_Serv"), QStringLiteral("Cs_CodReser"),
                     QStringLiteral("ppRes"), reserva, finalizacao());
}

QDate ChecaAuditoriaReserva(int reserva)
{
    return checaData(QStringLiteral("Cs_Auditoria"), QStringLiteral("S_Cost_Serv"), QStringLiteral("Cs_CodReser"),
                     QStringLiteral("ppRes"), reserva, auditoria());
}

void CarregaAssinatura()
{
    TF_Funcao& f = session().funcao();
    bool ok = false;
    int usuario = session().constantes().EUsuCodigo.toInt(&ok);
    if (!ok)
        usuario = 0;
    // Emptied before the lookup, so a user without a picture does not inherit the signature of the
    // one before.
    f.Image_Assina = QImage();
    db::Query& q = f.qyAssina;
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("SELECT * from CadSenhaRH") << QStringLiteral("where Csr_CodSenha = :ppUsu");
    q.paramByName(QStringLiteral("ppUsu")).setAsInteger(usuario);
    q.open();
    if (q.fieldByName(QStringLiteral("Csr_Codigo")).asInteger() > 0) {
        // Decoded by Qt; a damaged picture simply leaves the signature empty.
        QImage img;
        if (img.loadFromData(q.fieldByName(QStringLiteral("Csr_Assina")).value().toByteArray()))
            f.Image_Assina = img;
    }
    q.close();
}

void ExportaExcel(ui::MessageDlg& md, const std::function<void()>& gera)
{
    excel::writeOrSay(md, gera, [] { return excel::Workbook::exportFolder(session().settings()); });
}

// Expects q to stand on the user's CadSenha row with these columns selected. It fills the identity
// fields only; the E_Niv rights are left as they were.
void CarregaUsuarioSessao(db::Query& q)
{
    TF_Constantes& c = session().constantes();
    auto f = [&q](const char* name) { return q.fieldByName(QLatin1String(name)).asString(); };
    c.ENome = f("Sen_Nome");
    c.EUsuCodigo = f("Sen_Codigo");
    c.ESenha.clear();
    c.EAssinatura = f("Sen_Assina");
    // Only the capital letter is replaced, so "SÃO PAULO" becomes "SAO PAULO" while a small "ã"
    // stays. PreencheNovoServico copies this spelling into Sv_FilialNome.
    c.ECidade = f("Sen_Cidade").replace(QChar(0x00C3), QLatin1Char('A'));
    c.EDepartamento = f("Sen_Departamento");
    c.ETelefone = f("Sen_Telefone");
    c.EFax = f("Sen_Fax");
    c.EEmail = f("Sen_Email");
    c.ECPF = f("Sen_CPF");
    c.ENrCartao = f("Sen_Credenc");
}
