/*
 * Turns dates, roots, stored row texts and disk readings into paths, yes-or-no answers and display
 * texts, without touching a widget. Saving uses pastaMes for the folder on disk and anoMesGravado
 * for the text in the row; localiza later goes the other way, from that text back to a path under
 * the current root. The three must therefore agree on the year and month form. The disk and error
 * functions work only from their arguments and keep no state between calls.
 */
#include "attachments/AttachmentRules.h"

#include "platform/sys/Sys.h"
#include "platform/text/Format.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace attachments {

namespace {

// Pads the month to two digits, as the pattern in localiza demands: April gives "M_04". An invalid
// QDate has month 0 and gives "M_00", which localiza turns down.
QString mes(const QDate& dia)
{
    return u"M_"_s + QString::number(dia.month()).rightJustified(2, u'0');
}

// Bytes in whole gigabytes (2^30).
qint64 gigas(qint64 bytes)
{
    // Rounds to the nearest whole number, with halves going up: 1.5 GB becomes 2 and 0.4 GB
    // becomes 0.
    return std::llround(double(bytes) / 1073741824.0);
}

QString agrupa(qint64 gb)
{
    return text::formatFloat(u"#,##0"_s, double(gb));
}

} // namespace

QString pastaMes(const QDate& dia)
{
    return QString::number(dia.year()).rightJustified(4, u'0') + u'/' + mes(dia);
}

QString anoMesGravado(const QDate& dia)
{
    // The literal is escaped: four backslashes in the source are two in the text. For 30 April
    // 2025 the result is \\...\2025\M_04. Any change here must also be made to the pattern in
    // localiza, or new rows could no longer be opened or deleted.
    return u"\\\\...\\"_s + QString::number(dia.year()).rightJustified(4, u'0') + u'\\' + mes(dia);
}

QString junta(const QString& raiz, const QString& relativo)
{
    QString base = raiz;
    // Takes off trailing separators of either kind, so "/docs//" and "2025/M_04" give
    // "/docs/2025/M_04". The size test leaves at least one character of the root.
    while (base.size() > 1 && (base.endsWith(u'/') || base.endsWith(u'\\')))
        base.chop(1);
    return base + u'/' + relativo;
}

bool extensaoRecusada(const QString& extensao)
{
    static const QStringList recusadas{u".EXE"_s, u".BAT"_s, u".COM"_s, u".DB"_s,  u".MB"_s,
                                       u".DLL"_s, u".JS"_s,  u".REG"_s, u".TMP"_s, u".SQL"_s};
    // Brings the argument to the form of the list, upper case with a leading dot, so "exe", ".exe"
    // and ".EXE" all match. An empty extension stays empty, is not in the list and is accepted.
    QString e = extensao.toUpper();
    if (!e.isEmpty() && !e.startsWith(u'.'))
        e.prepend(u'.');
    return recusadas.contains(e);
}

std::optional<Localizacao> localiza(const QString& raiz, const QString& anoMes, const QString& arquivo)
{
    // The two digit groups are captured so that the path can be rebuilt from them; the stored text
    // itself never becomes part of the path.
    static const QRegularExpression forma(uR"(^\\\\\.\.\.\\(\d{4})\\M_(\d{2})$)"_s);
    const QRegularExpressionMatch m = forma.match(anoMes);
    if (raiz.trimmed().isEmpty() || !m.hasMatch())
        return std::nullopt;
    // Two digits also allow 00 and 13 to 99, so the range needs its own test.
    const int numeroMes = m.captured(2).toInt();
    if (numeroMes < 1 || numeroMes > 12)
        return std::nullopt;
    // A separator would add folder levels, and "." or ".." would name a folder instead of a file,
    // so only a single path component gets through.
    if (arquivo.isEmpty() || arquivo == u"."_s || arquivo == u".."_s || arquivo.contains(u'/')
        || arquivo.contains(u'\\') || arquivo.contains(QChar(0)))
        return std::nullopt;
    Localizacao l;
    l.pastaMes = junta(raiz, m.captured(1) + u"/M_"_s + m.captured(2));
    l.arquivo = l.pastaMes + u'/' + arquivo;
    // A month folder that is a link to elsewhere is not followed either.
    if (!sys::isInside(l.arquivo, raiz) || !sys::isInside(l.pastaMes, raiz))
        return std::nullopt;
    return l;
}

// Example in GB: a total of 10.4 with 3.6 free shows a capacity of 10, 4 free and 6 used. Rounding
// the real 6.8 used would show 7, and the box would no longer add up.
Disco calculaDisco(qint64 total, qint64 disponivel)
{
    Disco d;
    // What the user cannot write (the system's reserve included) counts as
    // used, so the two figures add up to the capacity.
    // The shown used figure is the shown capacity less the shown free one,
    // so the box adds up after rounding too.
    const qint64 usado = total - disponivel;
    d.capacidade = agrupa(gigas(total));
    d.usado = agrupa(gigas(total) - gigas(disponivel));
    d.livre = agrupa(gigas(disponivel));
    // A total of zero, as from a disk that could not be read, gives 0 % instead of a division by
    // zero, so neither warning is raised.
    const double percentual = total > 0 ? double(usado) * 100.0 / double(total) : 0.0;
    d.percentualUsado = int(std::trunc(percentual));
    // Both limits test the untruncated share: 80.5 % already warns, although percentualUsado is 80
    // and the text says 20 % free. Exactly 80 % does not warn.
    d.aviso = percentual > 80.0;
    d.vermelho = percentual > 90.0;
    if (d.aviso)
        d.observacao = u">> FREE  "_s + QString::number(100 - d.percentualUsado) + u" % <<"_s;
    return d;
}

bool semEspaco(qint64 tamanho, const sys::DiskSpace& disco)
{
    // A file exactly as large as the space left still fits.
    return disco.total > 0 && tamanho > disco.available;
}

QString textoErroAbertura(int codigo, int idioma)
{
    struct Texto {
        int codigo;
        const char* pt;
        const char* en;
        const char* es;
    };
    static const Texto textos[] = {
        {0, "O sistema operacional não tem memória suficiente ou recursos.",
         "The operating system is out of memory or resources.",
         "El sistema operativo no tiene suficiente memoria o recursos."},
        {2, "O arquivo especificado não foi encontrado.", "The specified file was not found.",
         "El archivo especificado no se encontró."},
        {3, "O caminho especificado não foi encontrado.", "The specified path was not found.",
         "La ruta especificada no se encontró."},
        {5, "O sistema operacional negou acesso ao arquivo especificado.",
         "The operating system denied access to the specified file",
         "El sistema operativo deniega el acceso al archivo especificado."},
        {8, "Não havia memória suficiente para concluir a operação.",
         "There was not enough memory to complete the operation.",
         "No había suficiente memoria para completar la operación."},
        {10, "Versão errada do Windows.", "Wrong Windows version.", "Versión de Windows incorrecto."},
        {11, "O arquivo .EXE é inválido (non-Win32 .EXE ou erro em .EXE imagem)",
         "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)",
         "El archivo .EXE no es válido (non-Win32 .EXE o error in .EXE imagen)"},
        {12, "Aplicativo foi projetado para um sistema operacional diferente.",
         "Application was designed for a different operating system.",
         "Aplicación fue diseñado para un sistema operativo diferente."},
        {13, "A aplicação foi desenhada para o MS-DOS 4.0", "Application was designed for MS-DOS 4.0",
         "Aplicación fue diseñada para MS-DOS 4.0"},
        {15, "Tentativa de carregar um programa em modo real.", "Attempt to load a real-mode program",
         "Intento de cargar un programa en modo real."},
        {16, "Tente colocar uma segunda instância de um aplicativo com segmentos de dados não-readonly.",
         "Attempt to load a second instance of an application with non-readonly data segments.",
         "Intente cargar una segunda instancia de una aplicación con segmentos de datos no sólo lectura."},
        {19, "Tentativa de carregar um arquivo de aplicação compactado.",
         "Attempt to load a compressed application file.", "Intento de cargar un archivo de aplicación comprimido."},
        {20, "Dynamic-link library (DLL) falha arquivo.", "Dynamic-link library (DLL) file failure.",
         "Biblioteca de vínculos dinámicos (DLL) Fallo archivo."},
        {26, "Uma violação de compartilhamento ocorreu.", "A sharing violation occurred.",
         "Se ha producido un intercambio de violación."},
        {27, "A associação do arquivo está incompleta ou inválida.",
         "The filename association is incomplete or invalid.",
         "La asociación del archivo está incompleto o no válido."},
        {28, "A transação DDE não pôde ser concluída porque o tempo expirou.",
         "The DDE transaction could not be completed because the request timed out.",
         "La transacción DDE no se pudo completar porque la solicitud de tiempo de espera."},
        {29, "A transação DDE falhou.", "The DDE transaction failed.", "La transacción DDE falló."},
        {30, "A transação DDE não pôde ser concluída porque outras transações DDE estavam sendo processadas.",
         "The DDE transaction could not be completed because other DDE transactions were being processed.",
         "La transacción DDE no se pudo completar debido a que otras transacciones DDE se está procesando."},
        {31, "Não há nenhum aplicativo associado à extensão de nome de arquivo dado.",
         "There is no application associated with the given filename extension.",
         "No hay ninguna aplicación asociada con la extensión de nombre de archivo dado."},
        {32, "A biblioteca de vínculo dinâmico especificado não foi encontrado.",
         "The specified dynamic-link library was not found.",
         "No se encontró la biblioteca de vínculos dinámicos especificada."},
    };
    // The codes have gaps, so the entry is searched by its code and not by position. A language
    // other than 2 or 3 gets the Portuguese text.
    for (const Texto& t : textos) {
        if (t.codigo != codigo)
            continue;
        return QString::fromUtf8(idioma == 2 ? t.en : idioma == 3 ? t.es : t.pt);
    }
    return {};
}

} // namespace attachments
