// Benchmark (not a test): a failed login for an unknown user against one for
// a known user with a wrong password. Both check a password against a hash of
// the same parameters, so their times should match.
//
//   bench_login [--runs R]
//
// With --excel, the login log's export instead: ten years of logins (--rows,
// 200,000 unless given) listed by the log's filter over the whole period and
// written by the list's Excel button, timed with the growth of the process's
// resident memory (bench::ResidentGrowth); beside it the bare engine reading
// the list's statement and libxlsxwriter streaming the same cells.
//
//   bench_login --excel [--rows N] [--runs R] [--pg "host=... port=... dbname=... user=..."]
#include "BareSql.h"
#include "BenchSession.h"

#include "platform/db/Connection.h"
#include "platform/sys/Password.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "users/U_LogSenha.h"
#include "users/U_LogSenhaPre.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

int senhas(const bench::Options& o)
{
    const QString known = sys::hashPassword(QStringLiteral("SEGREDO-123"));
    std::vector<double> unknown, wrong;
    for (int i = 0; i < o.runs; ++i) {
        QElapsedTimer t;
        t.start();
        const bool a = sys::verifyPassword(sys::unknownUserHash(), QStringLiteral("ERRADA"));
        unknown.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const bool b = sys::verifyPassword(known, QStringLiteral("ERRADA"));
        wrong.push_back(t.nsecsElapsed() / 1e6);
        if (a || b)
            return 1;
    }
    const double u = bench::median(unknown), w = bench::median(wrong);
    std::printf("failed login, unknown user: %.1f ms\nfailed login, wrong password: %.1f ms\nratio %.2f\n", u, w,
                u / w);
    return 0;
}

const QDate kInicio(2015, 1, 1);
constexpr int kDias = 3652; // ten years

// Logins spread over ten years, each day's from 08:00, most with a logout.
void semeia(db::Connection& c, int rows)
{
    QSqlQuery q(c.database());
    c.begin();
    q.prepare(u"INSERT INTO S_LogSenha (LS_Codigo, LS_Ano, LS_Maquina, LS_LogWindows, LS_CodKelmora, LS_LogKelmora, "
              u"LS_DataIN, LS_HoraIN, LS_DataOUT, LS_HoraOUT, LS_NomeUnit, LS_Opera1, LS_Opera2, LS_Opera3, "
              u"LS_Opera4, LS_Opera5, LS_Versao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const int porDia = std::max(1, rows / kDias + 1);
    for (int i = 1; i <= rows; ++i) {
        const QDate dia = kInicio.addDays((i - 1) / porDia);
        const QTime entra = QTime(8, 0).addSecs(((i - 1) % porDia) * 97);
        const bool saiu = i % 7 != 0;
        q.bindValue(0, i);
        q.bindValue(1, dia.year());
        q.bindValue(2, u"ESTACAO-%1"_s.arg(i % 40, 2, 10, QLatin1Char('0')));
        q.bindValue(3, u"usuario%1"_s.arg(i % 60));
        q.bindValue(4, i % 60 + 1);
        q.bindValue(5, u"USUARIO %1"_s.arg(i % 60));
        q.bindValue(6, dia);
        q.bindValue(7, QDateTime(QDate(1899, 12, 30), entra));
        q.bindValue(8, saiu ? QVariant(dia) : QVariant(QMetaType(QMetaType::QDate)));
        q.bindValue(9, saiu ? QVariant(QDateTime(QDate(1899, 12, 30), entra.addSecs(3600 + i % 5000)))
                            : QVariant(QMetaType(QMetaType::QDateTime)));
        q.bindValue(10, i % 3 ? u"U_Inicio"_s : u"U_HousePeriodo"_s);
        q.bindValue(11, u"REF %1"_s.arg(i));
        q.bindValue(12, i % 3 ? QString() : u"PERIODO"_s);
        q.bindValue(13, QString());
        q.bindValue(14, QString());
        q.bindValue(15, QString());
        q.bindValue(16, u"4.%1"_s.arg(i % 9));
        if (!q.exec())
            bench::fail(q, "seed");
    }
    c.commit();
}

// A time of the log as a fraction of a day (0 when empty), as the sheet
// writes it.
double fracao(const QVariant& v)
{
    const QDateTime t = v.toDateTime();
    return v.isNull() || !t.isValid() ? 0.0 : t.time().msecsSinceStartOfDay() / 86400000.0;
}

int exportacao(const bench::Options& o)
{
    const int rows = o.rows;
    std::vector<double> programa, nua;
    double cresce = 0, cresceNua = 0;
    {
        bench::ScreenSession bs(o.pg, {});
        Session& session = bs.session();
        QElapsedTimer t;
        t.start();
        semeia(session.connection(), rows);
        std::printf("engine %s, %d logins over ten years seeded in %.0f ms\n", bs.engine(), rows,
                    bench::ms(t.nsecsElapsed()));
        const QDate fim = kInicio.addDays(kDias);
        bench::Bare bare(session.connection().settings());
        QTemporaryDir pasta;
        ui::MessageRecorder messages;
        for (int run = 0; run < o.runs; ++run) {
            ui::ModalScript script;
            script.add<TF_LogSenha>([&](TF_LogSenha& l) {
                programa.push_back(bench::timedGrowth(cresce, [&] { l.SB_ExcelClick(); }));
                // The bare side: the list's statement read forward and its
                // cells (title, period, headings, fifteen a row with the
                // sheet's formats) streamed through libxlsxwriter.
                nua.push_back(bench::timedGrowth(cresceNua, [&] {
                    QSqlQuery q(bare.db());
                    q.setForwardOnly(true);
                    q.prepare(u"SELECT LS_DataIN, LS_HoraIN, LS_DataOUT, LS_HoraOUT, LS_Maquina, LS_LogWindows, "
                              u"LS_LogKelmora, LS_Versao, LS_NomeUnit, LS_Opera1, LS_Opera2, LS_Opera3, LS_Opera4, "
                              u"LS_Opera5 from S_LogSenha where LS_DataIN >= ? and LS_DataIN <= ? "
                              u"ORDER BY LS_DataIN Desc, LS_HoraIN Desc"_s);
                    q.addBindValue(kInicio);
                    q.addBindValue(fim);
                    if (!q.exec())
                        bench::fail(q, "excel");
                    bench::BareXlsx x(pasta.filePath(u"nua.xlsx"_s), QString(), true);
                    excel::CellStyle data, hora, texto;
                    data.numberFormat = u"dd/mm/yyyy"_s;
                    hora.numberFormat = u"hh:mm:ss"_s;
                    texto.numberFormat = u"@"_s;
                    lxw_format* fData = x.format(data);
                    lxw_format* fHora = x.format(hora);
                    lxw_format* fTexto = x.format(texto);
                    x.text(1, 1, l.windowTitle().toUtf8().constData());
                    x.text(2, 1, "De: 01/01/2015 Até: 02/01/2025");
                    for (int c = 1; c <= 15; ++c)
                        x.text(4, c, "Ref.: 1");
                    int r = 4;
                    const auto dia = [&](int col, const QVariant& v) {
                        const QDate d = v.toDate();
                        if (!v.isNull() && d.isValid())
                            x.number(r, col, double(QDate(1899, 12, 30).daysTo(d)), fData);
                        else
                            x.blank(r, col, fData);
                    };
                    const auto tempo = [&](int col, double f) {
                        if (f > 0)
                            x.number(r, col, f, fHora);
                        else
                            x.blank(r, col, fHora);
                    };
                    while (q.next()) {
                        ++r;
                        dia(1, q.value(0));
                        const double in = fracao(q.value(1)), out = fracao(q.value(3));
                        tempo(2, in);
                        dia(3, q.value(2));
                        tempo(4, out);
                        tempo(5, out - in);
                        for (int k = 0; k < 10; ++k)
                            x.text(r, 6 + k, q.value(4 + k).toString().toUtf8().constData(), fTexto);
                    }
                    x.close();
                }));
                return 0;
            });
            TF_LogSenhaPre pre;
            pre.DateEdit1->setValue(kInicio);
            pre.DateEdit2->setValue(fim);
            pre.RG_Filtro->setItemIndex(0);
            pre.RG_Tipo->setItemIndex(2);
            pre.RG_Ordenar->setItemIndex(0);
            pre.SB_IniciarClick();
        }
        if (messages.count() > 0)
            std::printf("messages shown: %d (last: %s)\n", messages.count(), qPrintable(messages.lastText()));
    }
    std::printf("runs: %d (medians)\n", o.runs);
    std::printf("login log, Excel button          %8.0f ms  +%.0f MB\n", bench::median(programa), cresce);
    std::printf("the same cells streamed, bare    %8.0f ms  +%.0f MB   (ratio %.2f)\n", bench::median(nua), cresceNua,
                bench::median(programa) / std::max(bench::median(nua), 1e-9));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 200000, 15);
    return o.excel ? exportacao(o) : senhas(o);
}
