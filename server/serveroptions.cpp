#include "serveroptions.h"

#include <QCommandLineParser>
#include <QUrl>

bool ServerOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The ZarvoReader book store: serves the store front, search, book "
                       "details, orders and packages of a folder of book packages."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"), m_host);
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Port to listen on (default 8080); 0 picks a free one."),
        QStringLiteral("n"), QString::number(m_port));
    const QCommandLineOption books(QStringLiteral("books"),
                                   QStringLiteral("Folder of .vbp book packages to offer."),
                                   QStringLiteral("dir"));
    const QCommandLineOption price(
        QStringLiteral("price"),
        QStringLiteral("How a book is paid for: free, sms or pay. Repeatable; once given, "
                       "books not named are free."),
        QStringLiteral("id=kind"));
    const QCommandLineOption data(
        QStringLiteral("data"),
        QStringLiteral("Folder of the store's own files, made when missing: the SQLite "
                       "ledger (balances, orders, purchases) is ledger.db there. Without it "
                       "that ledger is a temporary file, lost when the store stops."),
        QStringLiteral("dir"));
    parser.addOptions({help, host, port, books, price, data});
    parser.addOptions(servingOptions());
    parser.addOptions(ledgerOptions());
    m_helpText = parser.helpText();
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    m_help = parser.isSet(help);
    m_host = parser.value(host);
    bool ok = false;
    m_port = parser.value(port).toInt(&ok);
    if (!ok || m_port < 0 || m_port > 65535) {
        *error = QStringLiteral("bad port: %1").arg(parser.value(port));
        return false;
    }
    m_books = parser.value(books);
    m_data = parser.value(data);
    if (parser.isSet(data) && m_data.isEmpty()) {
        *error = QStringLiteral("--data needs a folder");
        return false;
    }
    for (const QString &charge : parser.values(price)) {
        if (!readCharge(charge, error))
            return false;
    }
    return readServing(parser, error) && readLedger(parser, error);
}

bool ServerOptions::readCharge(const QString &text, QString *error)
{
    const qsizetype equals = text.lastIndexOf(QLatin1Char('='));
    const QString id = text.left(equals);
    const QString kind = text.mid(equals + 1);
    static const QHash<QString, StoreBook::Charge> kinds = {
        {QStringLiteral("free"), StoreBook::Free},
        {QStringLiteral("sms"), StoreBook::Sms},
        {QStringLiteral("pay"), StoreBook::Account},
    };
    if (equals < 1 || !kinds.contains(kind)) {
        *error = QStringLiteral("bad --price %1 (expected id=free|sms|pay)").arg(text);
        return false;
    }
    m_charges.insert(id, kinds.value(kind));
    return true;
}

QList<QCommandLineOption> ServerOptions::servingOptions()
{
    return {
        QCommandLineOption(QStringLiteral("public-url"),
                           QStringLiteral("Base of every link the store hands out, as clients "
                                          "reach it (default http://HOST:PORT/)."),
                           QStringLiteral("url")),
        QCommandLineOption(QStringLiteral("accel-redirect"),
                           QStringLiteral("Leave package and cover bytes to a front server: "
                                          "answer allowed requests with X-Accel-Redirect to "
                                          "/_packages/ and /_covers/; covers are written to "
                                          "DIR/covers. Needs --data.")),
        QCommandLineOption(QStringLiteral("read-timeout"),
                           QStringLiteral("Seconds a client has to send a whole request "
                                          "(default 10)."),
                           QStringLiteral("seconds")),
        QCommandLineOption(QStringLiteral("idle-timeout"),
                           QStringLiteral("Seconds a connection may wait for its next request "
                                          "(default 5)."),
                           QStringLiteral("seconds")),
    };
}

bool ServerOptions::readServing(const QCommandLineParser &parser, QString *error)
{
    m_accelRedirect = parser.isSet(QStringLiteral("accel-redirect"));
    if (m_accelRedirect && m_data.isEmpty()) {
        *error = QStringLiteral("--accel-redirect needs --data");
        return false;
    }
    if (!readSeconds(parser, QStringLiteral("read-timeout"), &m_readTimeoutMs, error) ||
        !readSeconds(parser, QStringLiteral("idle-timeout"), &m_idleTimeoutMs, error))
        return false;
    if (!parser.isSet(QStringLiteral("public-url")))
        return true;
    const QString text = parser.value(QStringLiteral("public-url"));
    const QUrl url(text, QUrl::StrictMode);
    const bool web =
        url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !url.userInfo().isEmpty()) {
        *error =
            QStringLiteral("bad --public-url %1 (expected http://host[:port]/[path/])").arg(text);
        return false;
    }
    m_publicUrl = url.toString(QUrl::FullyEncoded);
    if (!m_publicUrl.endsWith(QLatin1Char('/')))
        m_publicUrl += QLatin1Char('/');
    return true;
}

bool ServerOptions::readSeconds(const QCommandLineParser &parser, const QString &name, int *ms,
                                QString *error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const double seconds = parser.value(name).toDouble(&ok);
    // A day at most: longer is no bound at all.
    if (!ok || !(seconds > 0) || seconds > 86400) {
        *error = QStringLiteral("bad --%1 %2 (expected seconds)").arg(name, parser.value(name));
        return false;
    }
    *ms = qMax(1, int(seconds * 1000));
    return true;
}

QList<QCommandLineOption> ServerOptions::ledgerOptions()
{
    return {
        QCommandLineOption(
            QStringLiteral("ledger"),
            QStringLiteral("Where balances, orders and purchases are kept: sqlite (default: "
                           "ledger.db in --data) or postgresql://user[:password]@host[:port]/db, "
                           "a database several stores may share (PGPASSWORD and ~/.pgpass are "
                           "read too)."),
            QStringLiteral("where")),
        QCommandLineOption(QStringLiteral("order-lifetime"),
                           QStringLiteral("Seconds an unpaid order stands before it lapses "
                                          "(default 86400)."),
                           QStringLiteral("seconds")),
        QCommandLineOption(QStringLiteral("open-orders"),
                           QStringLiteral("Unpaid orders one user may hold at once "
                                          "(default 20)."),
                           QStringLiteral("n")),
    };
}

bool ServerOptions::readLedger(const QCommandLineParser &parser, QString *error)
{
    const QString ledger = QStringLiteral("ledger");
    if (parser.isSet(ledger) && !m_ledger.parse(parser.value(ledger), error))
        return false;
    // Thirty days at most: an order that stands longer is not bounded.
    return readWhole(parser, QStringLiteral("order-lifetime"), qint64(30 * 86400),
                     &m_ledgerLimits.orderLifetimeSecs, error) &&
           readWhole(parser, QStringLiteral("open-orders"), 10000,
                     &m_ledgerLimits.openOrdersPerUser, error);
}

template <typename Number>
bool ServerOptions::readWhole(const QCommandLineParser &parser, const QString &name, Number most,
                              Number *value, QString *error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const qint64 number = parser.value(name).toLongLong(&ok);
    if (!ok || number < 1 || number > most) {
        *error = QStringLiteral("bad --%1 %2 (expected a whole number from 1 to %3)")
                     .arg(name, parser.value(name))
                     .arg(most);
        return false;
    }
    *value = Number(number);
    return true;
}
