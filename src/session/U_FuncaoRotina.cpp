/*
 * Supports the editing screens: it detects a row saved by someone else, lets the user pick a
 * class, limits bank dates, checks container numbers and carries a client's responsible people
 * into a process. ConfereEdicao compares the stamp in the database with the one in the dataset the
 * screen still has open, so it must run before the screen stamps its row anew. EscolheConceito
 * leaves its answer in the session's rotina variables. The free functions at the end keep no state
 * of their own; of the two client routines, one reads the client and the other writes the process
 * row.
 */
#include "session/U_FuncaoRotina.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QComboBox>

#include <stdexcept>

namespace {

// One guarded table and the prefix of its columns: "Cus" leads to Cus_Codigo, Cus_Usuario,
// Cus_UsuData and Cus_UsuHora in S_Custo.
struct Guardada {
    const char* tabela;
    const char* prefixo;
};

// Table and prefix of each guarded kind of row, in the order of the enum.
const Guardada kGuardadas[] = {
    {"S_CustoMaster", "Cum"}, {"S_CustoMasterNew", "Cmn"}, {"S_Custo", "Cus"},
    {"S_CustoNew", "Csn"},    {"S_Adicional", "Adc"},     {"S_AdicionalNew", "Adn"},
};

QString textoData(const db::Field& f)
{
    return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Fractions of a second are dropped, so two readings of one stamp that differ only there still
// match.
QString textoHora(const db::Field& f)
{
    return f.asDateTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TF_FuncaoRotina::TF_FuncaoRotina(QWidget* owner) : ui::Form(owner, TitleButtons::Kept), qyUP(&session().connection())
{
    setObjectName(QStringLiteral("F_FuncaoRotina"));
    qyUP.setObjectName(QStringLiteral("qyUP"));
    qyUP.cachedUpdates = false;
    CB_Incoterms = new QComboBox(this);
    CB_Incoterms->setObjectName(QStringLiteral("CB_Incoterms"));
    CB_Incoterms->setMaxVisibleItems(20);
    for (const char* i : {"FOB", "EX WORKS", "CIF", "FCA", "FAS", "CFR", "CPT", "CIP", "DAF", "DES", "DEQ", "DDU",
                          "DDP", "DAP", "DAT"})
        CB_Incoterms->addItem(QLatin1String(i));
    registerTexts();
}

// ---------------------------------------------------------------- edit guard

bool TF_FuncaoRotina::ConfereEdicao(Tabela tabela, int codigo)
{
    // The result is true when the row was changed or deleted meanwhile, after telling the user,
    // and false when the edit may go on. The enum value is the index, so a new kind needs its
    // place in kGuardadas and its case in the switch below; without the case memoria stays null.
    const Guardada& g = kGuardadas[int(tabela)];
    const QString p = QLatin1String(g.prefixo);
    qyUP.close();
    qyUP.SQL.clear();
    qyUP.SQL << QStringLiteral("SELECT") << p + QStringLiteral("_Usuario, ") + p + QStringLiteral("_UsuData, ") + p
            + QStringLiteral("_UsuHora")
             << QStringLiteral("from ") + QLatin1String(g.tabela)
             << QStringLiteral("where ") + p + QStringLiteral("_Codigo = :Cod");
    qyUP.paramByName(QStringLiteral("Cod")).setAsInteger(codigo);
    qyUP.open();
    // A row that no longer exists gives no stamp at all, which differs from
    // the one the screen read.
    QString usuario, data, hora;
    if (!qyUP.isEmpty()) {
        data = textoData(qyUP.fieldByName(p + QStringLiteral("_UsuData")));
        hora = textoHora(qyUP.fieldByName(p + QStringLiteral("_UsuHora")));
        usuario = qyUP.fieldByName(p + QStringLiteral("_Usuario")).asString();
    }
    const bool existe = !qyUP.isEmpty();
    qyUP.close();

    Session& s = session();
    // The dataset behind the screen, whose current row must be the one with this code. Its stamp
    // fields must still hold what was read; once CarimbaRegistro has run on it, they would differ
    // from the database and raise a false alarm.
    db::Query* memoria = nullptr;
    switch (tabela) {
    case Tabela::CustoMaster: memoria = &s.truck().qyCusMas; break;
    case Tabela::CustoMasterNew: memoria = &s.truck().qyCusMasNew; break;
    case Tabela::Custo: memoria = &s.serv().qyCusto; break;
    case Tabela::CustoNew: memoria = &s.serv().qyCusServNew; break;
    case Tabela::Adicional: memoria = &s.serv().qyAdicional; break;
    case Tabela::AdicionalNew: memoria = &s.serv().qyAdcNew; break;
    }
    const QString dataLida = textoData(memoria->fieldByName(p + QStringLiteral("_UsuData")));
    const QString horaLida = textoHora(memoria->fieldByName(p + QStringLiteral("_UsuHora")));
    // The user is not compared: the stamp's date and time decide.
    if (existe && data == dataLida && hora == horaLida)
        return false;
    AvisaEdicaoSimultanea(usuario, data, hora);
    return true;
}

bool TF_FuncaoRotina::ConfereEdicaoCustoMaster(int codigo) { return ConfereEdicao(Tabela::CustoMaster, codigo); }
bool TF_FuncaoRotina::ConfereEdicaoCustoMasterNew(int codigo) { return ConfereEdicao(Tabela::CustoMasterNew, codigo); }
bool TF_FuncaoRotina::ConfereEdicaoCusto(int codigo) { return ConfereEdicao(Tabela::Custo, codigo); }
bool TF_FuncaoRotina::ConfereEdicaoCustoNew(int codigo) { return ConfereEdicao(Tabela::CustoNew, codigo); }
bool TF_FuncaoRotina::ConfereEdicaoAdicional(int codigo) { return ConfereEdicao(Tabela::Adicional, codigo); }
bool TF_FuncaoRotina::ConfereEdicaoAdicionalNew(int codigo) { return ConfereEdicao(Tabela::AdicionalNew, codigo); }

// Builds the warning from fixed texts for the three language codes; another code gives a single
// Portuguese line and leaves l2 and l3 empty. The user, date and time shown are those of the
// stored row, empty when it was deleted.
void TF_FuncaoRotina::AvisaEdicaoSimultanea(const QString& usuario, const QString& data, const QString& hora)
{
    QString l1, l2, l3;
    switch (session().constantes().EdTraducao.toInt()) {
    case 1:
        l1 = QStringLiteral("- Verificar Formatação Numérica (Não usar ponto como separador)");
        l2 = QStringLiteral("- Existem dois usuários editando essa tela ao mesmo tempo.");
        l3 = QStringLiteral("Necessário Cancelar e Fechar a tela.");
        break;
    case 2:
        l1 = QStringLiteral("- Check Numeric Formatting (Do not use dot as separator)");
        l2 = QStringLiteral("- There are two users editing this screen at the same time.");
        l3 = QStringLiteral("Necessary Cancel and Close screen.");
        break;
    case 3:
        l1 = QStringLiteral("- Comprobar el formato numérico (No use el punto como separador)");
        l2 = QStringLiteral("- Hay dos usuarios editando esta pantalla al mismo tiempo.");
        l3 = QStringLiteral("Necessario Anular y Cerrar la pantalla.");
        break;
    default:
        l1 = QStringLiteral("(Existem dois usuários editando essa tela ao mesmo tempo.)");
        break;
    }
    const QString dois = QStringLiteral("\r\r");
    const QString texto = l1 + dois + l2 + dois + Tr(QStringLiteral("Registro")) + QStringLiteral(" ORIGINAL ")
        + Tr(QStringLiteral("Alterado Por")) + Tr(QStringLiteral(":")) + dois + usuario + QStringLiteral("  ") + data
        + QStringLiteral("  ") + hora + dois + l3;
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// ---------------------------------------------------------------- class picker

void TF_FuncaoRotina::EscolheConceito(const QString& modal, const QString& lado, const QString&, int)
{
    FuncaoRotinaVars& v = session().rotina;
    // Emptied first, so that a list closed without a choice leaves an empty name and code 0
    // instead of the previous pick.
    v.ConceitoNome.clear();
    v.ConceitoCodigo = 0;

    db::Query& q = session().cad1().qyOutClas;
    q.close();
    q.SQL.clear();
    // A class with no inactive mark counts as active. The brackets around the two To_Inativo tests
    // are needed: AND binds tighter than OR, so without them unmarked classes of other modes and
    // sides would be listed.
    q.SQL << QStringLiteral("SELECT * from TxOutClasse") << QStringLiteral("where To_Modal   = :ppMOD")
          << QStringLiteral("  and To_MblHbl  = :ppMAS") << QStringLiteral(" and (To_Inativo = :ppINA")
          << QStringLiteral("   or To_Inativo is NULL)") << QStringLiteral("ORDER BY To_Nome");
    q.paramByName(QStringLiteral("ppMOD")).setAsString(modal);
    q.paramByName(QStringLiteral("ppMAS")).setAsString(lado);
    q.paramByName(QStringLiteral("ppINA")).setAsBoolean(false);
    q.open();
    const db::CloseOnExit fecha(q);
    // The list offers one mode and side only; an empty one says which, so
    // that the user knows what to register.
    if (q.isEmpty())
        MD.execute(Tr(QStringLiteral("Nenhuma classe ativa cadastrada como")) + QStringLiteral(" ") + modal
                       + QStringLiteral(" / ") + lado + QStringLiteral("."),
                   ui::mkInformation, PegaIdioma());

    // The class list (registered by the registrations) answers "OK" or
    // "cancela" in RetornoConceito and the same through its modal result:
    // Accepted after "Confirmar", anything else when it was closed without a
    // choice. The result is read here, so the session needs nothing of the
    // registrations and a list closed this time never hands back the class
    // of an earlier showing.
    const int resposta = openScreen(QStringLiteral("TF_TxOutroClasseProcura"),
                                    {{QStringLiteral("EdTipo"), QStringLiteral("pegar")},
                                     {QStringLiteral("L_Porto"), QString()}});
    // "Confirmar" on an empty list chooses nothing.
    if (resposta == QDialog::Accepted && q.active() && !q.isEmpty()) {
        v.ConceitoNome = q.fieldByName(QStringLiteral("To_Nome")).asString();
        v.ConceitoCodigo = q.fieldByName(QStringLiteral("To_Codigo")).asInteger();
    }
}

// ---------------------------------------------------------------- bank date

bool TF_FuncaoRotina::ValidaDataBanco(const QDate& data)
{
    // Accepts dates within n days on either side of HojeServidor, both ends included: with 30 days
    // and 15 June as today, 16 May to 15 July. Only the 30-day check reads the server clock again;
    // the 90-day one relies on the date read last. An invalid date sorts before valid ones in Qt
    // and is refused by the lower limit.
    TF_Constantes& c = session().constantes();
    int n = 90;
    if (c.Ed_CheckBco == QLatin1String("True")) {
        PegaDataServidor();
        n = 30;
    }
    const QString dias = QStringLiteral(" ") + QString::number(n) + QStringLiteral(" ");
    const QString invalida = Tr(QStringLiteral("Data inválida.")) + QStringLiteral("\r\r");
    if (data > c.HojeServidor.addDays(n)) {
        MD.execute(invalida + Tr(QStringLiteral("maior que")).toUpper() + dias + Tr(QStringLiteral("dias")).toUpper(),
                   ui::mkInformation, PegaIdioma());
        return false;
    }
    if (data < c.HojeServidor.addDays(-n)) {
        MD.execute(invalida + Tr(QStringLiteral("menor que")).toUpper() + dias + Tr(QStringLiteral("dias")),
                   ui::mkInformation, PegaIdioma());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- container, date

QString FormataContainer(const QString& numero)
{
    const QString s = TiraPontuacao(numero);
    // The stripped text "ABCD1234567" becomes "ABCD-123456-7". Short input does not fail: mid past
    // the end gives an empty part, so "ABCD" becomes "ABCD--".
    return s.mid(0, 4) + QLatin1Char('-') + s.mid(4, 6) + QLatin1Char('-') + s.mid(10, 1);
}

int ValorLetraContainer(QChar letra)
{
    // Values run from 10 for A to 38 for Z and skip 11, 22 and 33: a multiple of 11 would add
    // nothing to a remainder by 11, so that letter would not affect the check digit.
    static const int valores[26] = {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24,
                                    25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38};
    const char16_t u = letra.unicode();
    return u >= u'A' && u <= u'Z' ? valores[u - u'A'] : 0;
}

bool ConfereDigitoContainer(const QString& numero)
{
    const QString s = TiraPontuacao(numero).toUpper();
    // Numbers beginning with XXXX pass without a check digit and, as this comes before the length
    // test, at any length.
    if (s.startsWith(QLatin1String("XXXX")))
        return true;
    if (s.size() < 11)
        return false;
    // Each position weighs twice the one before: 1 to 8 for the four letters, 16 to 512 for the
    // six digits. For "ABCU1234576" the letters give 10 + 24 + 52 + 256 = 342 and the digits 5648;
    // the sum 5990 leaves 6 when divided by 11, which matches the last digit.
    int soma = 0;
    int peso = 1;
    for (int i = 0; i < 4; ++i, peso *= 2)
        soma += ValorLetraContainer(s[i]) * peso;
    // The -1 for a non-digit never equals a remainder, so a letter in the last place fails the
    // final comparison.
    auto digito = [&s](int i) { return s[i] >= u'0' && s[i] <= u'9' ? s[i].unicode() - u'0' : -1; };
    for (int i = 4; i < 10; ++i, peso *= 2) {
        if (digito(i) < 0)
            return false;
        soma += digito(i) * peso;
    }
    return soma % 11 % 10 == digito(10); // a check of 10 counts as 0
}

// Turns "5/3/2024" into "March  5,  2024", reading the day before the month. The month names are
// fixed, so the system's language has no effect. Empty or impossible dates throw
// std::invalid_argument, which the caller must be ready for.
QString DataIngles(const QString& data)
{
    // The short date format, with or without leading zeros.
    const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid date").arg(data).toStdString());
    static const char* const meses[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    return QLatin1String(meses[d.month() - 1]) + QStringLiteral("  ") + QString::number(d.day())
        + QStringLiteral(",  ") + QString::number(d.year());
}

ResponsaveisCliente LeResponsaveisCliente(int cliente, bool importacao)
{
    // The columns abbreviate the side in two ways, Cl_VendImpo for the seller but Cl_CustImpCod
    // for the customer, hence two texts.
    const QString lado = importacao ? QStringLiteral("Impo") : QStringLiteral("Expo");
    const QString ladoCust = importacao ? QStringLiteral("Imp") : QStringLiteral("Exp");
    db::Query c(&session().connection());
    c.SQL = QStringList{QStringLiteral("SELECT Cl_Codigo,"), QStringLiteral("Cl_VendExpo, Cl_VendExpoNome,"),
                        QStringLiteral("Cl_VendImpo, Cl_VendImpoNome,"), QStringLiteral("Cl_CustExpCod, Cl_CustExpNome,"),
                        QStringLiteral("Cl_CustImpCod, Cl_CustImpNome from Cliente"),
                        QStringLiteral("where Cl_Codigo = :pp1")};
    c.paramByName(QStringLiteral("pp1")).setAsInteger(cliente);
    c.open();
    ResponsaveisCliente r;
    r.achou = c.fieldByName(QStringLiteral("Cl_Codigo")).asInteger() > 0;
    if (!r.achou)
        return r;
    r.vendedor = c.fieldByName(QStringLiteral("Cl_Vend") + lado).asInteger();
    r.vendedorNome = c.fieldByName(QStringLiteral("Cl_Vend") + lado + QStringLiteral("Nome")).asString();
    r.customer = c.fieldByName(QStringLiteral("Cl_Cust") + ladoCust + QStringLiteral("Cod")).asInteger();
    r.customerNome = c.fieldByName(QStringLiteral("Cl_Cust") + ladoCust + QStringLiteral("Nome")).asString();
    return r;
}

void CarregaIncoterms(QWidget* owner, ui::DBComboBox& destino)
{
    // A temporary form serves only as the source of the list; its items are copied, so it may go
    // at the end of this function.
    TF_FuncaoRotina rotinas(owner);
    QStringList incoterms;
    for (int i = 0; i < rotinas.CB_Incoterms->count(); ++i)
        incoterms << rotinas.CB_Incoterms->itemText(i);
    destino.setEntries(incoterms);
    destino.setMaxVisibleItems(rotinas.CB_Incoterms->maxVisibleItems());
}

void AtualizaResponsaveis(db::Query& processo, bool importacao, ui::MessageDlg& avisa)
{
    // Read whole before the process row changes: each change shows what
    // follows it.
    const ResponsaveisCliente r =
        LeResponsaveisCliente(processo.fieldByName(QStringLiteral("Sv_ClienteCod")).asInteger(), importacao);
    if (!r.achou)
        return;
    // The seller follows the client even to code 0 with an empty name, whereas the customer below
    // is kept when the client has none.
    processo.fieldByName(QStringLiteral("Sv_VendCod")).setAsInteger(r.vendedor);
    processo.fieldByName(QStringLiteral("Sv_VendNome")).setAsString(r.vendedorNome);
    if (r.customer <= 0)
        return;
    // The old code is read before it is overwritten. The message only informs and does not stop
    // the change: 12 becoming 30 shows it, while 0 becoming 30 or 30 staying 30 is silent.
    const int atual = processo.fieldByName(QStringLiteral("Sv_CustCod")).asInteger();
    if (r.customer != atual && atual > 0)
        avisa.execute(QStringLiteral("Customer será alterado para ") + r.customerNome, ui::mkInformation, PegaIdioma());
    processo.fieldByName(QStringLiteral("Sv_CustCod")).setAsInteger(r.customer);
    processo.fieldByName(QStringLiteral("Sv_CustNome")).setAsString(r.customerNome);
}
