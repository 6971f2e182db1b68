<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Program icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ArchiveSeriesDialog</name>
    <message>
        <source>Samples</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Samples or Events</source>
        <translation>Messwerte oder Ereignisse</translation>
    </message>
</context>
<context>
    <name>ArchiveSettingsDialog</name>
    <message>
        <source>Archive Settings</source>
        <translation>Archiveinstellungen</translation>
    </message>
    <message>
        <source>&amp;Keep every download in the archive</source>
        <translation>&amp;Jeden Download im Archiv aufbewahren</translation>
    </message>
    <message>
        <source>Keep every download in the archive</source>
        <translation>Jeden Download im Archiv aufbewahren</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>Speicherort des Archivs</translation>
    </message>
    <message>
        <source>Empty: the archive file on this computer. A lab&apos;s server: postgresql://host/database or service=NAME. Its password stays in ~/.pgpass, the service file or PGPASSWORD, never here.</source>
        <translation>Leer: die Archivdatei auf diesem Computer. Ein Server des Labors: postgresql://host/database oder service=NAME. Sein Passwort bleibt in ~/.pgpass, der Service-Datei oder PGPASSWORD, nie hier.</translation>
    </message>
    <message>
        <source>&amp;Test Connection</source>
        <translation>Verbindung &amp;testen</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Connection test result</source>
        <translation>Ergebnis des Verbindungstests</translation>
    </message>
    <message>
        <source>&amp;Location:</source>
        <translation>&amp;Speicherort:</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>The archive %1 does not exist yet: the first download creates it.</source>
        <translation>Das Archiv %1 gibt es noch nicht: der erste Download legt es an.</translation>
    </message>
    <message>
        <source>The archive %1 does not exist, and the folder %2 cannot take it.</source>
        <translation>Das Archiv %1 gibt es nicht, und der Ordner %2 kann es nicht aufnehmen.</translation>
    </message>
    <message>
        <source>The archive %1 can be read, but not written: the file or its folder is read-only for you.</source>
        <translation>Das Archiv %1 kann gelesen, aber nicht beschrieben werden: die Datei oder ihr Ordner ist für Sie schreibgeschützt.</translation>
    </message>
    <message>
        <source>The archive %1 is ready: %2 series.</source>
        <translation>Das Archiv %1 ist bereit: %2 Messreihen.</translation>
    </message>
</context>
<context>
    <name>ConnectionDoctorDialog</name>
    <message>
        <source>Connection Troubleshooting</source>
        <translation>Verbindungsprobleme beheben</translation>
    </message>
    <message>
        <source>Connection report</source>
        <translation>Verbindungsbericht</translation>
    </message>
    <message>
        <source>&amp;Run Again</source>
        <translation>&amp;Erneut ausführen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Run Again</source>
        <translation>Erneut ausführen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>DownloadDetailDialog</name>
    <message>
        <source>Download Recorded Data Detailed Settings</source>
        <translation>Detaileinstellungen für den Download</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>DownloadPage</name>
    <message>
        <source>Download Recorded Data</source>
        <translation>Aufzeichnung herunterladen</translation>
    </message>
    <message>
        <source>Downloading Range</source>
        <translation>Download-Bereich</translation>
    </message>
    <message>
        <source>&amp;All Data</source>
        <translation>&amp;Alle Daten</translation>
    </message>
    <message>
        <source>Se&amp;lect Download</source>
        <translation>Aus&amp;wahl</translation>
    </message>
    <message>
        <source>Number of hours or days</source>
        <translation>Anzahl Stunden oder Tage</translation>
    </message>
    <message>
        <source>Unit of the number</source>
        <translation>Einheit der Anzahl</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>day</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>before</source>
        <translation>zurück</translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation>He&amp;runterladen</translation>
    </message>
    <message>
        <source>Ca&amp;ncel Downloading</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>D&amp;etailed Settings</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>Hil&amp;fe</translation>
    </message>
    <message>
        <source>Downloading Status</source>
        <translation>Download-Status</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Download-Fortschritt</translation>
    </message>
    <message>
        <source>Pulse total label</source>
        <translation>Beschriftung der Impulssumme</translation>
    </message>
    <message>
        <source>Total Number of Pulses</source>
        <translation>Gesamtzahl der Impulse</translation>
    </message>
    <message>
        <source>Data count</source>
        <translation>Anzahl der Daten</translation>
    </message>
    <message>
        <source>%1 / %2 Data</source>
        <translation>%1 / %2 Werte</translation>
    </message>
</context>
<context>
    <name>EventWindow</name>
    <message>
        <source>Kind &amp;1</source>
        <translation>Art &amp;1</translation>
    </message>
    <message>
        <source>Kind &amp;2</source>
        <translation>Art &amp;2</translation>
    </message>
    <message>
        <source>Kind &amp;3</source>
        <translation>Art &amp;3</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Keine</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The window closes when the download has ended.
Press &quot;Cancel Downloading&quot; to end the download now.</source>
        <translation>Das Fenster wird geschlossen, wenn der Download beendet ist.
Mit „Download abbrechen“ beenden Sie den Download sofort.</translation>
    </message>
</context>
<context>
    <name>MoistureProbeDialog</name>
    <message>
        <source>Moisture Probe Settings</source>
        <translation>Einstellungen des Feuchtefühlers</translation>
    </message>
    <message>
        <source>Probe Settings</source>
        <translation>Fühlereinstellungen</translation>
    </message>
    <message>
        <source>EC-10 Default Values</source>
        <translation>Standardwerte EC-10</translation>
    </message>
    <message>
        <source>EC-20 Default Values</source>
        <translation>Standardwerte EC-20</translation>
    </message>
    <message>
        <source>Calculation Equation</source>
        <translation>Berechnungsformel</translation>
    </message>
    <message>
        <source>Get Settings</source>
        <translation>Einstellungen lesen</translation>
    </message>
    <message>
        <source>Send Settings</source>
        <translation>Einstellungen senden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Moisture Adjustment</source>
        <translation>Feuchteabgleich</translation>
    </message>
    <message>
        <source>Make Adjustments</source>
        <translation>Abgleich vornehmen</translation>
    </message>
    <message>
        <source>1-Point Adjustment</source>
        <translation>1-Punkt-Abgleich</translation>
    </message>
    <message>
        <source>2-Point Adjustment</source>
        <translation>2-Punkt-Abgleich</translation>
    </message>
    <message>
        <source>Current Reading</source>
        <translation>Aktueller Messwert</translation>
    </message>
    <message>
        <source>Post-adjusted Reading</source>
        <translation>Abgeglichener Messwert</translation>
    </message>
    <message>
        <source>Point 1 current reading</source>
        <translation>Punkt 1, aktueller Messwert</translation>
    </message>
    <message>
        <source>Point 1 post-adjusted reading</source>
        <translation>Punkt 1, abgeglichener Messwert</translation>
    </message>
    <message>
        <source>Point 2 current reading</source>
        <translation>Punkt 2, aktueller Messwert</translation>
    </message>
    <message>
        <source>Point 2 post-adjusted reading</source>
        <translation>Punkt 2, abgeglichener Messwert</translation>
    </message>
    <message>
        <source>Use Adjustment in Equation</source>
        <translation>Abgleich in Formel übernehmen</translation>
    </message>
</context>
<context>
    <name>PageSheet</name>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
</context>
<context>
    <name>PortSettingsPage</name>
    <message>
        <source>Communication Port Settings</source>
        <translation>Schnittstelleneinstellungen</translation>
    </message>
    <message>
        <source>Detection Results :</source>
        <translation>Suchergebnis :</translation>
    </message>
    <message>
        <source>Detection Results</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation>Automatisch suchen</translation>
    </message>
    <message>
        <source>Set USB Port for All Types</source>
        <translation>USB-Port für alle Typen festlegen</translation>
    </message>
    <message>
        <source>Current Communication Method</source>
        <translation>Aktuelle Verbindungsart</translation>
    </message>
    <message>
        <source>Possible COM Ports</source>
        <translation>Verfügbare COM-Ports</translation>
    </message>
    <message>
        <source>Use COM Port 9 or above</source>
        <translation>COM-Port 9 oder höher verwenden</translation>
    </message>
    <message>
        <source>Com Port No.</source>
        <translation>COM-Port Nr.</translation>
    </message>
    <message>
        <source>Set Common COM Port for All Types</source>
        <translation>Gemeinsamen COM-Port für alle Typen festlegen</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Select BaudRate</source>
        <translation>Baudrate wählen</translation>
    </message>
</context>
<context>
    <name>RecordingDetailDialog</name>
    <message>
        <source>Detailed Settings</source>
        <translation>Detaileinstellungen</translation>
    </message>
    <message>
        <source>Start Wireless Communication</source>
        <translation>Start per Funk</translation>
    </message>
    <message>
        <source>Forbid</source>
        <translation>Verbieten</translation>
    </message>
    <message>
        <source>Permit</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <source>Upper and Lower Limits</source>
        <translation>Ober- und Untergrenze</translation>
    </message>
    <message>
        <source>Set Limits</source>
        <translation>Grenzen festlegen</translation>
    </message>
    <message>
        <source>Upper Limits :</source>
        <translation>Obergrenze :</translation>
    </message>
    <message>
        <source>Upper Limits</source>
        <translation>Obergrenze</translation>
    </message>
    <message>
        <source>Upper limit unit</source>
        <translation>Einheit der Obergrenze</translation>
    </message>
    <message>
        <source>Lower Limits :</source>
        <translation>Untergrenze :</translation>
    </message>
    <message>
        <source>Lower Limits</source>
        <translation>Untergrenze</translation>
    </message>
    <message>
        <source>Lower limit unit</source>
        <translation>Einheit der Untergrenze</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>RecordingPage</name>
    <message>
        <source>Start Recording</source>
        <translation>Aufzeichnung starten</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Registrierung</translation>
    </message>
    <message>
        <source>GroupName :</source>
        <translation>Gruppenname :</translation>
    </message>
    <message>
        <source>Unit Name :</source>
        <translation>Gerätename :</translation>
    </message>
    <message>
        <source>*Registration Contents is only displayed
after pressing &quot;Get Settings&quot;.</source>
        <translation>*Die Registrierung wird erst nach
„Einst. lesen“ angezeigt.</translation>
    </message>
    <message>
        <source>GroupName</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Unit Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Start &amp;Recording</source>
        <translation>Aufz. &amp;starten</translation>
    </message>
    <message>
        <source>Ge&amp;t Settings</source>
        <translation>Einst. &amp;lesen</translation>
    </message>
    <message>
        <source>Sto&amp;p Recording</source>
        <translation>Aufz. &amp;beenden</translation>
    </message>
    <message>
        <source>&amp;Detailed Settings</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>Hil&amp;fe</translation>
    </message>
    <message>
        <source>Recording Start Date/Time</source>
        <translation>Start der Aufzeichnung</translation>
    </message>
    <message>
        <source>Progr&amp;ammed Start</source>
        <translation>&amp;Programmiert</translation>
    </message>
    <message>
        <source>&amp;Immediate Start</source>
        <translation>S&amp;ofort</translation>
    </message>
    <message>
        <source>Date order</source>
        <translation>Datumsreihenfolge</translation>
    </message>
    <message>
        <source>Recording Mode</source>
        <translation>Aufzeichnungsart</translation>
    </message>
    <message>
        <source>&amp;One Time</source>
        <translation>Ein&amp;malig</translation>
    </message>
    <message>
        <source>&amp;Endless</source>
        <translation>E&amp;ndlos</translation>
    </message>
    <message>
        <source>Recording Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Measuring Mode</source>
        <translation>Messart</translation>
    </message>
    <message>
        <source>Cha&amp;nge</source>
        <translation>&amp;Ändern</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Spannung</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>Impuls</translation>
    </message>
    <message>
        <source>Preheat Time</source>
        <translation>Vorheizzeit</translation>
    </message>
    <message>
        <source>Battery Life</source>
        <translation>Batterie</translation>
    </message>
</context>
<context>
    <name>ScheduledDownloadsDialog</name>
    <message>
        <source>Scheduled Downloads</source>
        <translation>Geplante Downloads</translation>
    </message>
    <message>
        <source>Schedule state</source>
        <translation>Zustand des Zeitplans</translation>
    </message>
    <message>
        <source>&amp;Download the loggers every day at</source>
        <translation>Die Logger täglich &amp;herunterladen um</translation>
    </message>
    <message>
        <source>Download the loggers every day</source>
        <translation>Die Logger täglich herunterladen</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Loggers read</source>
        <translation>Gelesene Logger</translation>
    </message>
    <message>
        <source>Result of Apply</source>
        <translation>Ergebnis von Anwenden</translation>
    </message>
    <message>
        <source>What the commands do</source>
        <translation>Was die Befehle tun</translation>
    </message>
    <message>
        <source>Commands to run</source>
        <translation>Auszuführende Befehle</translation>
    </message>
    <message>
        <source>Last collections</source>
        <translation>Letzte Abrufe</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>New readings</source>
        <translation>Neue Messwerte</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Logger</translation>
    </message>
    <message>
        <source>No collection has run yet.</source>
        <translation>Es hat noch kein Abruf stattgefunden.</translation>
    </message>
    <message>
        <source>Loggers read:</source>
        <translation>Gelesene Logger:</translation>
    </message>
    <message>
        <source>&amp;Last collections:</source>
        <translation>&amp;Letzte Abrufe:</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>A&amp;ktualisieren</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>To switch it on in a desktop session, run:</source>
        <translation>Zum Einschalten in einer Desktop-Sitzung ausführen:</translation>
    </message>
    <message>
        <source>To switch it off in a desktop session, run:</source>
        <translation>Zum Ausschalten in einer Desktop-Sitzung ausführen:</translation>
    </message>
</context>
<context>
    <name>StartCheckDialog</name>
    <message>
        <source>Check Recording Start</source>
        <translation>Aufzeichnungsstart bestätigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>VoltageAdjustDialog</name>
    <message>
        <source>Voltage Adjustment</source>
        <translation>Spannungsabgleich</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Abgleich</translation>
    </message>
    <message>
        <source>1-Point Adjustment</source>
        <translation>1-Punkt-Abgleich</translation>
    </message>
    <message>
        <source>2-Point Adjustment</source>
        <translation>2-Punkt-Abgleich</translation>
    </message>
    <message>
        <source>Current Reading</source>
        <translation>Aktueller Messwert</translation>
    </message>
    <message>
        <source>Post-adjusted Reading</source>
        <translation>Abgeglichener Messwert</translation>
    </message>
    <message>
        <source>Current Reading, point 1</source>
        <translation>Aktueller Messwert, Punkt 1</translation>
    </message>
    <message>
        <source>Post-adjusted Reading, point 1</source>
        <translation>Abgeglichener Messwert, Punkt 1</translation>
    </message>
    <message>
        <source>Current Reading, point 2</source>
        <translation>Aktueller Messwert, Punkt 2</translation>
    </message>
    <message>
        <source>Post-adjusted Reading, point 2</source>
        <translation>Abgeglichener Messwert, Punkt 2</translation>
    </message>
    <message>
        <source>Initialize</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Send Settings</source>
        <translation>Einstellungen senden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>chartdesk::ChartWindow</name>
    <message>
        <source>Graph</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Press F6 for the table of the visible values</source>
        <translation>F6 zeigt die Tabelle der sichtbaren Werte</translation>
    </message>
    <message>
        <source>No file is open.

Open a voltage/pulse file (.ovs) with File &gt; Open (Ctrl+O),
or drop one here.</source>
        <translation>Keine Datei geöffnet.

Öffnen Sie eine Spannungs-/Impulsdatei (.ovs) mit Datei &gt; Öffnen (Strg+O)
oder ziehen Sie eine hierher.</translation>
    </message>
    <message>
        <source>No file open</source>
        <translation>Keine Datei geöffnet</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Kurven</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Kurve</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Cursor</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>Excursions</source>
        <translation>Überschreitungen</translation>
    </message>
    <message>
        <source>Time outside</source>
        <translation>Zeit außerhalb</translation>
    </message>
    <message>
        <source>Cursor time</source>
        <translation>Cursorzeit</translation>
    </message>
    <message>
        <source>Visible range</source>
        <translation>Sichtbarer Bereich</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Open from &amp;Archive...</source>
        <translation>Aus dem &amp;Archiv öffnen...</translation>
    </message>
    <message>
        <source>Export Visible Range as &amp;CSV...</source>
        <translation>Sichtbaren Bereich als &amp;CSV exportieren...</translation>
    </message>
    <message>
        <source>Export Visible Range as &amp;XLSX...</source>
        <translation>Sichtbaren Bereich als &amp;XLSX exportieren...</translation>
    </message>
    <message>
        <source>CSV with the System&apos;s &amp;Separators</source>
        <translation>CSV mit den &amp;Trennzeichen des Systems</translation>
    </message>
    <message>
        <source>Export Graph as P&amp;NG...</source>
        <translation>Grafik als P&amp;NG exportieren...</translation>
    </message>
    <message>
        <source>Export Graph as P&amp;DF...</source>
        <translation>Grafik als P&amp;DF exportieren...</translation>
    </message>
    <message>
        <source>&amp;Report...</source>
        <translation>&amp;Bericht...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Whole Range</source>
        <translation>&amp;Gesamter Bereich</translation>
    </message>
    <message>
        <source>Value &amp;Table</source>
        <translation>Werte&amp;tabelle</translation>
    </message>
    <message>
        <source>&amp;Curve</source>
        <translation>&amp;Kurve</translation>
    </message>
    <message>
        <source>&amp;Show or Hide</source>
        <translation>&amp;Zeigen oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Colour...</source>
        <translation>&amp;Farbe...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>These files could not be opened:
</source>
        <translation>Diese Dateien konnten nicht geöffnet werden:
</translation>
    </message>
    <message>
        <source>%1 files - %2</source>
        <translation>%1 Dateien - %2</translation>
    </message>
    <message>
        <source>Cursor: </source>
        <translation>Cursor: </translation>
    </message>
    <message>
        <source> (</source>
        <translation> (</translation>
    </message>
    <message>
        <source>Export Visible Range</source>
        <translation>Sichtbaren Bereich exportieren</translation>
    </message>
    <message>
        <source>Workbook (*.xlsx)</source>
        <translation>Arbeitsmappe (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Visible values</source>
        <translation>Sichtbare Werte</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Voltage/pulse files (*.ovs *.OVS)</source>
        <translation>Spannungs-/Impulsdateien (*.ovs *.OVS)</translation>
    </message>
    <message>
        <source>Export Graph</source>
        <translation>Grafik exportieren</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>Cannot write </source>
        <translation>Kann nicht schreiben: </translation>
    </message>
    <message>
        <source>Curve Colour</source>
        <translation>Kurvenfarbe</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>Ortszeit</translation>
    </message>
    <message>
        <source>Local time (%1)</source>
        <translation>Ortszeit (%1)</translation>
    </message>
</context>
<context>
    <name>collect</name>
    <message>
        <source>systemctl is not installed on this computer: the scheduled download needs systemd.</source>
        <translation>systemctl ist auf diesem Computer nicht installiert: Der geplante Download braucht systemd.</translation>
    </message>
    <message>
        <source>No systemd of your own runs in this session (systemctl --user says: %1), so the schedule cannot be switched from here.</source>
        <translation>In dieser Sitzung läuft kein eigenes systemd (systemctl --user meldet: %1), daher lässt sich der Zeitplan hier nicht umschalten.</translation>
    </message>
    <message>
        <source>The schedule could not be saved. </source>
        <translation>Der Zeitplan konnte nicht gespeichert werden. </translation>
    </message>
    <message>
        <source> The time of day is saved in %1. In a desktop session, run:</source>
        <translation> Die Uhrzeit ist in %1 gespeichert. In einer Desktop-Sitzung ausführen:</translation>
    </message>
    <message>
        <source>systemctl --user %1 failed: %2. Run by hand:</source>
        <translation>systemctl --user %1 ist fehlgeschlagen: %2. Von Hand ausführen:</translation>
    </message>
    <message>
        <source>The scheduled download is on: every day at %1.</source>
        <translation>Der geplante Download ist eingeschaltet: täglich um %1.</translation>
    </message>
    <message>
        <source>The scheduled download is off.</source>
        <translation>Der geplante Download ist ausgeschaltet.</translation>
    </message>
    <message>
        <source>The scheduled download is not installed: %1 is in none of the user unit folders (the package puts it in /usr/lib/systemd/user).</source>
        <translation>Der geplante Download ist nicht installiert: %1 liegt in keinem der Unit-Ordner des Benutzers (das Paket legt ihn in /usr/lib/systemd/user ab).</translation>
    </message>
    <message>
        <source>every day at %1</source>
        <translation>täglich um %1</translation>
    </message>
    <message>
        <source>with no time set</source>
        <translation>ohne eingestellte Uhrzeit</translation>
    </message>
    <message>
        <source>on the calendar &quot;%1&quot;, set by hand</source>
        <translation>nach dem von Hand gesetzten Kalender „%1“</translation>
    </message>
    <message>
        <source>Whether the scheduled download is on cannot be told; it is set to run %1.</source>
        <translation>Ob der geplante Download eingeschaltet ist, lässt sich nicht feststellen; er ist eingestellt auf %1.</translation>
    </message>
    <message>
        <source>The scheduled download is on: %1.</source>
        <translation>Der geplante Download ist eingeschaltet: %1.</translation>
    </message>
    <message>
        <source>The scheduled download is off; it is set to run %1.</source>
        <translation>Der geplante Download ist ausgeschaltet; er ist eingestellt auf %1.</translation>
    </message>
    <message>
        <source> The timer is not running now: Apply starts it.</source>
        <translation> Der Timer läuft gerade nicht: Anwenden startet ihn.</translation>
    </message>
    <message>
        <source>%1 (named on the command line of %2).</source>
        <translation>%1 (in der Befehlszeile von %2 genannt).</translation>
    </message>
    <message>
        <source>The USB logger (the stored connection).</source>
        <translation>Der USB-Logger (die gespeicherte Verbindung).</translation>
    </message>
    <message>
        <source>The logger on COM%1 at %2 bit/s (the stored connection).</source>
        <translation>Der Logger an COM%1 mit %2 bit/s (die gespeicherte Verbindung).</translation>
    </message>
    <message>
        <source>The stored connection, which is damaged: set it again on the Communication Port Settings page.</source>
        <translation>Die gespeicherte Verbindung, die beschädigt ist: Legen Sie sie auf der Seite Schnittstelleneinstellungen neu fest.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>systemctl --user did not answer within %1 s</source>
        <translation>systemctl --user hat nicht innerhalb von %1 s geantwortet</translation>
    </message>
    <message>
        <source>systemctl is not installed</source>
        <translation>systemctl ist nicht installiert</translation>
    </message>
    <message>
        <source>systemctl cannot be started: %1</source>
        <translation>systemctl kann nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>systemctl did not answer within %1 s</source>
        <translation>systemctl hat nicht innerhalb von %1 s geantwortet</translation>
    </message>
    <message>
        <source>systemctl ended with status %1</source>
        <translation>systemctl endete mit Status %1</translation>
    </message>
</context>
<context>
    <name>eventlens::EventModel</name>
    <message>
        <source>Local Time</source>
        <translation>Ortszeit</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>eventlens::EventWindow</name>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Timeline of event counts</source>
        <translation>Zeitleiste der Ereigniszahlen</translation>
    </message>
    <message>
        <source>Events shown</source>
        <translation>Angezeigte Ereignisse</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Open from &amp;Archive...</source>
        <translation>Aus dem &amp;Archiv öffnen...</translation>
    </message>
    <message>
        <source>Name Event &amp;Kinds...</source>
        <translation>Ereignis&amp;arten benennen...</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV &amp;exportieren...</translation>
    </message>
    <message>
        <source>Export &amp;XLSX...</source>
        <translation>&amp;XLSX exportieren...</translation>
    </message>
    <message>
        <source>CSV with the System&apos;s &amp;Separators</source>
        <translation>CSV mit den &amp;Trennzeichen des Systems</translation>
    </message>
    <message>
        <source>&amp;Close All</source>
        <translation>&amp;Alle schließen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About EventLens</source>
        <translation>&amp;Über EventLens</translation>
    </message>
    <message>
        <source>About EventLens</source>
        <translation>Über EventLens</translation>
    </message>
    <message>
        <source>EventLens shows the event files (.ugd) saved after a download.</source>
        <translation>EventLens zeigt die nach einem Download gespeicherten Ereignisdateien (.ugd).</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Zeigen:</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Zeigen: </translation>
    </message>
    <message>
        <source>&amp;Limit to</source>
        <translation>&amp;Beschränken auf</translation>
    </message>
    <message>
        <source>Limit to a time range</source>
        <translation>Auf einen Zeitraum beschränken</translation>
    </message>
    <message>
        <source>Fr&amp;om:</source>
        <translation>&amp;Von:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Per minute</source>
        <translation>Pro Minute</translation>
    </message>
    <message>
        <source>Per hour</source>
        <translation>Pro Stunde</translation>
    </message>
    <message>
        <source>Per day</source>
        <translation>Pro Tag</translation>
    </message>
    <message>
        <source>Timeline bars</source>
        <translation>Balken der Zeitleiste</translation>
    </message>
    <message>
        <source>Ti&amp;meline:</source>
        <translation>&amp;Zeitleiste:</translation>
    </message>
    <message>
        <source>This file could not be opened as an event file:
</source>
        <translation>Diese Datei konnte nicht als Ereignisdatei geöffnet werden:
</translation>
    </message>
    <message>
        <source>These files could not be opened as event files:
</source>
        <translation>Diese Dateien konnten nicht als Ereignisdateien geöffnet werden:
</translation>
    </message>
    <message>
        <source>The events of %1 are also in %2, which is open: the list shows each of them twice. Close All and open one of them to see each event once.</source>
        <translation>Die Ereignisse von %1 sind auch in %2 enthalten, das geöffnet ist: Die Liste zeigt jedes zweimal. Schließen Sie alle und öffnen Sie eine der Dateien, um jedes Ereignis einmal zu sehen.</translation>
    </message>
    <message>
        <source>Export XLSX</source>
        <translation>XLSX exportieren</translation>
    </message>
    <message>
        <source>Workbook (*.xlsx)</source>
        <translation>Arbeitsmappe (*.xlsx)</translation>
    </message>
    <message>
        <source>Open Event Files</source>
        <translation>Ereignisdateien öffnen</translation>
    </message>
    <message>
        <source>Event files (*.ugd);;All files (*)</source>
        <translation>Ereignisdateien (*.ugd);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>%1 files - %2</source>
        <translation>%1 Dateien - %2</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>%1 of %2 events, %3</source>
        <translation>%1 von %2 Ereignissen, %3</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source> - too long a span for the timeline</source>
        <translation> - zu langer Zeitraum für die Zeitleiste</translation>
    </message>
</context>
<context>
    <name>eventlens::KindNamesDialog</name>
    <message>
        <source>Name Event Kinds</source>
        <translation>Ereignisarten benennen</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>Logger</translation>
    </message>
    <message>
        <source>&amp;Logger:</source>
        <translation>&amp;Logger:</translation>
    </message>
    <message>
        <source>Kind %1</source>
        <translation>Art %1</translation>
    </message>
    <message>
        <source>Name of kind %1</source>
        <translation>Name der Art %1</translation>
    </message>
    <message>
        <source>Kind &amp;%1:</source>
        <translation>Art &amp;%1:</translation>
    </message>
    <message>
        <source>The names show in the table, the kind boxes and the CSV export of this logger&apos;s files. An empty name shows the kind&apos;s number.</source>
        <translation>Die Namen erscheinen in der Tabelle, in den Auswahlfeldern der Arten und im CSV-Export der Dateien dieses Loggers. Ein leerer Name zeigt die Nummer der Art.</translation>
    </message>
</context>
<context>
    <name>eventlens::TimelineView</name>
    <message>
        <source>No events to show</source>
        <translation>Keine Ereignisse anzuzeigen</translation>
    </message>
</context>
<context>
    <name>hxl</name>
    <message>
        <source>No web browser could be started for the help page
%1</source>
        <translation>Für die Hilfeseite konnte kein Webbrowser gestartet werden
%1</translation>
    </message>
    <message>
        <source>The help was not found. It was looked for in:
%1</source>
        <translation>Die Hilfe wurde nicht gefunden. Gesucht wurde in:
%1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Before making adjustments, either get settings or send the initial settings. </source>
        <translation>Lesen Sie vor dem Abgleich die Einstellungen oder senden Sie die Anfangseinstellungen. </translation>
    </message>
    <message>
        <source>Before sending the settings, either get settings or send the initial settings.</source>
        <translation>Lesen Sie vor dem Senden die Einstellungen oder senden Sie die Anfangseinstellungen.</translation>
    </message>
    <message>
        <source>Please enter a number.</source>
        <translation>Bitte geben Sie eine Zahl ein.</translation>
    </message>
    <message>
        <source> 1 sec.</source>
        <translation> 1 Sek.</translation>
    </message>
    <message>
        <source> 2 sec.</source>
        <translation> 2 Sek.</translation>
    </message>
    <message>
        <source> 5 sec.</source>
        <translation> 5 Sek.</translation>
    </message>
    <message>
        <source>10 sec.</source>
        <translation>10 Sek.</translation>
    </message>
    <message>
        <source>15 sec.</source>
        <translation>15 Sek.</translation>
    </message>
    <message>
        <source>20 sec.</source>
        <translation>20 Sek.</translation>
    </message>
    <message>
        <source>30 sec.</source>
        <translation>30 Sek.</translation>
    </message>
    <message>
        <source> 1 min.</source>
        <translation> 1 Min.</translation>
    </message>
    <message>
        <source> 2 min.</source>
        <translation> 2 Min.</translation>
    </message>
    <message>
        <source> 5 min.</source>
        <translation> 5 Min.</translation>
    </message>
    <message>
        <source>10 min.</source>
        <translation>10 Min.</translation>
    </message>
    <message>
        <source>15 min.</source>
        <translation>15 Min.</translation>
    </message>
    <message>
        <source>20 min.</source>
        <translation>20 Min.</translation>
    </message>
    <message>
        <source>30 min.</source>
        <translation>30 Min.</translation>
    </message>
    <message>
        <source>60 min.</source>
        <translation>60 Min.</translation>
    </message>
    <message>
        <source>50 msec.</source>
        <translation>50 ms</translation>
    </message>
    <message>
        <source>1 sec.</source>
        <translation>1 Sek.</translation>
    </message>
    <message>
        <source>2 sec.</source>
        <translation>2 Sek.</translation>
    </message>
    <message>
        <source>3 sec.</source>
        <translation>3 Sek.</translation>
    </message>
    <message>
        <source>5 sec.</source>
        <translation>5 Sek.</translation>
    </message>
    <message>
        <source>50 sec.</source>
        <translation>50 Sek.</translation>
    </message>
    <message>
        <source>100 sec.</source>
        <translation>100 Sek.</translation>
    </message>
    <message>
        <source>200 sec.</source>
        <translation>200 Sek.</translation>
    </message>
    <message>
        <source>deactivate</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>HXL-30M is not connected.</source>
        <translation>HXL-30M ist nicht angeschlossen.</translation>
    </message>
    <message>
        <source>Found HXL-30M Unit.</source>
        <translation>HXL-30M gefunden.</translation>
    </message>
    <message>
        <source>Set to USB Communication?</source>
        <translation>Auf USB-Verbindung umstellen?</translation>
    </message>
    <message>
        <source>Invalid setting: Enter again</source>
        <translation>Ungültige Einstellung: Bitte erneut eingeben</translation>
    </message>
    <message>
        <source>Warning!

By starting a new recording session,
all currently recorded data will be erased.</source>
        <translation>Achtung!

Mit dem Start einer neuen Aufzeichnung
werden alle bisher aufgezeichneten Daten gelöscht.</translation>
    </message>
    <message>
        <source>Open &amp;Multi-scale Graph...</source>
        <translation>&amp;Mehrskalengrafik öffnen...</translation>
    </message>
    <message>
        <source>Open &amp;Event Vewer...</source>
        <translation>&amp;Ereignisanzeige öffnen...</translation>
    </message>
    <message>
        <source>Q&amp;uit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Remote Unit Registration...</source>
        <translation>&amp;Registrierung der Geräte...</translation>
    </message>
    <message>
        <source>&amp;Download Recorded Data</source>
        <translation>Aufzeichnung &amp;herunterladen</translation>
    </message>
    <message>
        <source>&amp;Start Recording</source>
        <translation>Aufzeichnung &amp;starten</translation>
    </message>
    <message>
        <source>Commnunication &amp;Port Settings</source>
        <translation>Schnittstellen&amp;einstellungen</translation>
    </message>
    <message>
        <source>&amp;Adjustment Settings (Voltage)...</source>
        <translation>&amp;Abgleich (Spannung)...</translation>
    </message>
    <message>
        <source>&amp;Moisture Probe Settings...</source>
        <translation>&amp;Feuchtefühler...</translation>
    </message>
    <message>
        <source>A&amp;rchive Settings...</source>
        <translation>A&amp;rchiveinstellungen...</translation>
    </message>
    <message>
        <source>Scheduled &amp;Downloads...</source>
        <translation>Geplante &amp;Downloads...</translation>
    </message>
    <message>
        <source>Recording Arc&amp;hive...</source>
        <translation>Aufzeichnungsarc&amp;hiv...</translation>
    </message>
    <message>
        <source>Search by &amp;Topic...</source>
        <translation>Nach &amp;Thema suchen...</translation>
    </message>
    <message>
        <source>Connection &amp;Troubleshooting...</source>
        <translation>Verbindungsprobleme &amp;beheben...</translation>
    </message>
    <message>
        <source>HXL-30M &amp;Version Info...</source>
        <translation>HXL-30M-&amp;Versionsinfo...</translation>
    </message>
    <message>
        <source>&amp;Graph</source>
        <translation>&amp;Grafik</translation>
    </message>
    <message>
        <source>&amp;Communication</source>
        <translation>&amp;Kommunikation</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>The graph program %1 could not be started: %2</source>
        <translation>Das Grafikprogramm %1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>The graph program did not finish drawing series %1 within %2 s.</source>
        <translation>Das Grafikprogramm hat Messreihe %1 nicht innerhalb von %2 s gezeichnet.</translation>
    </message>
    <message>
        <source>The graph program could not draw series %1 (status %2).</source>
        <translation>Das Grafikprogramm konnte Messreihe %1 nicht zeichnen (Status %2).</translation>
    </message>
    <message>
        <source>After downloading, automatically show graph.</source>
        <translation>Nach dem Download automatisch die Grafik zeigen.</translation>
    </message>
    <message>
        <source>After downloading, specify file in which to save data.</source>
        <translation>Nach dem Download die Datei zum Speichern angeben.</translation>
    </message>
    <message>
        <source>After downloading,
 specify file name and automatically show graph.</source>
        <translation>Nach dem Download den Dateinamen angeben
 und automatisch die Grafik zeigen.</translation>
    </message>
    <message>
        <source>Do not show this message
the next time a recording session is started.</source>
        <translation>Diese Meldung beim nächsten
Aufzeichnungsstart nicht mehr zeigen.</translation>
    </message>
    <message>
        <source>Restrict permmision to start recording or make changes by wireless communication.</source>
        <translation>Erlaubnis einschränken, per Funk Aufzeichnungen zu starten oder Änderungen vorzunehmen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>No COM port can be used.
Connect the logger, or choose a port of COM9 or above, then press Set again.</source>
        <translation>Kein COM-Port ist verwendbar.
Schließen Sie den Logger an oder wählen Sie einen Port ab COM9 und drücken Sie dann erneut „Übernehmen“.</translation>
    </message>
    <message>
        <source>Communicate via USB</source>
        <translation>Verbindung über USB</translation>
    </message>
    <message>
        <source>Communicate via RS-232C</source>
        <translation>Verbindung über RS-232C</translation>
    </message>
    <message>
        <source>Please enter an integer.</source>
        <translation>Bitte geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Remote Unit Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Starting Method :</source>
        <translation>Startart :</translation>
    </message>
    <message>
        <source>Rec. Mode</source>
        <translation>Aufz.-Art</translation>
    </message>
    <message>
        <source>Start Date/Time</source>
        <translation>Startdatum/-zeit</translation>
    </message>
    <message>
        <source>Rec. Interval</source>
        <translation>Aufz.-Intervall</translation>
    </message>
    <message>
        <source>Measuring Mode</source>
        <translation>Messart</translation>
    </message>
    <message>
        <source>Battery Life</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>Total Number of Pulses</source>
        <translation>Gesamtzahl der Impulse</translation>
    </message>
    <message>
        <source>Start year</source>
        <translation>Startjahr</translation>
    </message>
    <message>
        <source>Start month</source>
        <translation>Startmonat</translation>
    </message>
    <message>
        <source>Start day</source>
        <translation>Starttag</translation>
    </message>
    <message>
        <source>Start hour</source>
        <translation>Startstunde</translation>
    </message>
    <message>
        <source>Start minute</source>
        <translation>Startminute</translation>
    </message>
    <message>
        <source>Start second</source>
        <translation>Startsekunde</translation>
    </message>
    <message>
        <source>Present Date/Time</source>
        <translation>Datum/Uhrzeit jetzt</translation>
    </message>
    <message>
        <source>Est. Finish Date/Time</source>
        <translation>Voraussichtl. Ende</translation>
    </message>
    <message>
        <source>instantaneo&amp;us value</source>
        <translation>Momentan&amp;wert</translation>
    </message>
    <message>
        <source>a&amp;verage value</source>
        <translation>Mi&amp;ttelwert</translation>
    </message>
    <message>
        <source>&amp;moisture</source>
        <translation>Fe&amp;uchte</translation>
    </message>
    <message>
        <source>R&amp;ising</source>
        <translation>Anst&amp;ieg</translation>
    </message>
    <message>
        <source>&amp;Falling</source>
        <translation>&amp;Abfall</translation>
    </message>
    <message>
        <source>E&amp;vent</source>
        <translation>E&amp;reignis</translation>
    </message>
    <message>
        <source>Before carrying out a moisture recording session,<byte value="xd"/>
 set up [Moisture Probe Settings] in the [Settings] Menu.</source>
        <translation>Richten Sie vor einer Feuchteaufzeichnung<byte value="xd"/>
 im Menü [Einstellungen] den [Feuchtefühler] ein.</translation>
    </message>
    <message>
        <source>HXL-30M Version Info</source>
        <translation>HXL-30M-Versionsinfo</translation>
    </message>
    <message>
        <source>Communication successfully completed.</source>
        <translation>Die Kommunikation wurde erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <source>Error in receiving new setting values.</source>
        <translation>Fehler beim Empfang der neuen Einstellungen.</translation>
    </message>
    <message>
        <source>The logger may have taken the new settings all the same: check with Get Settings.</source>
        <translation>Der Logger hat die neuen Einstellungen möglicherweise trotzdem übernommen: Prüfen Sie das mit „Einst. lesen“.</translation>
    </message>
    <message>
        <source>The logger may have taken the new adjustment all the same: check its readings before you send again.</source>
        <translation>Der Logger hat den neuen Abgleich möglicherweise trotzdem übernommen: Prüfen Sie seine Messwerte, bevor Sie erneut senden.</translation>
    </message>
    <message>
        <source>The input value is incorrect and adjustment cannot ocur.</source>
        <translation>Der eingegebene Wert ist falsch, ein Abgleich ist nicht möglich.</translation>
    </message>
    <message>
        <source>The slope is 0.0.</source>
        <translation>Die Steigung ist 0.0.</translation>
    </message>
    <message>
        <source>The slope cannot be sent: it must be between 0.0000 and 6.5535.</source>
        <translation>Die Steigung kann nicht gesendet werden: Sie muss zwischen 0.0000 und 6.5535 liegen.</translation>
    </message>
    <message>
        <source>The slope is 0.</source>
        <translation>Die Steigung ist 0.</translation>
    </message>
    <message>
        <source>The range of the slope is 0.5 =&lt; a &lt;= 2.0.</source>
        <translation>Die Steigung muss im Bereich 0.5 =&lt; a &lt;= 2.0 liegen.</translation>
    </message>
    <message>
        <source>The additional offset value exceeds +-30(V).</source>
        <translation>Der zusätzliche Offset überschreitet +-30(V).</translation>
    </message>
    <message>
        <source>The most recent communication port settings may have been lost.
Please make the communication port settings again.</source>
        <translation>Die letzten Schnittstelleneinstellungen sind möglicherweise verloren gegangen.
Bitte legen Sie die Schnittstelle erneut fest.</translation>
    </message>
    <message>
        <source>Communication was completed correctly.</source>
        <translation>Die Kommunikation wurde korrekt abgeschlossen.</translation>
    </message>
    <message>
        <source>Communication error.</source>
        <translation>Kommunikationsfehler.</translation>
    </message>
    <message>
        <source>The device you are using does not contain the moisture recording function.
This function can be used only with the HXL-30M.</source>
        <translation>Ihr Gerät hat keine Feuchteaufzeichnung.
Diese Funktion gibt es nur beim HXL-30M.</translation>
    </message>
    <message>
        <source>HXL-30M Voltage/Pulse Files</source>
        <translation>HXL-30M-Spannungs-/Impulsdateien</translation>
    </message>
    <message>
        <source>HXL-30M Data Files</source>
        <translation>HXL-30M-Datendateien</translation>
    </message>
    <message>
        <source>No Event Data exists for selected time period.</source>
        <translation>Für den gewählten Zeitraum gibt es keine Ereignisdaten.</translation>
    </message>
    <message>
        <source>The download could not be started: an earlier download of this connection is still running.</source>
        <translation>Der Download konnte nicht gestartet werden: Ein früherer Download über diese Verbindung läuft noch.</translation>
    </message>
    <message>
        <source>Downloading of Data Cancelled.</source>
        <translation>Der Download der Daten wurde abgebrochen.</translation>
    </message>
    <message>
        <source>There is no saved data.</source>
        <translation>Es sind keine gespeicherten Daten vorhanden.</translation>
    </message>
    <message>
        <source>Failure to Download Recorded Data.</source>
        <translation>Die Aufzeichnung konnte nicht heruntergeladen werden.</translation>
    </message>
    <message>
        <source>The hardware data may be broken.
Please restart the recording session.</source>
        <translation>Die Gerätedaten sind möglicherweise beschädigt.
Bitte starten Sie die Aufzeichnung neu.</translation>
    </message>
    <message>
        <source>Failure in opening Remote Unit Registration.</source>
        <translation>Die Registrierung der Geräte konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Failure in opening graph.</source>
        <translation>Die Grafik konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Failure to open Event Window.</source>
        <translation>Das Ereignisfenster konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Please enter no more than 7 characters.</source>
        <translation>Bitte höchstens 7 Zeichen eingeben.</translation>
    </message>
    <message>
        <source>Received new setting values.</source>
        <translation>Neue Einstellungen empfangen.</translation>
    </message>
    <message>
        <source>Failure to Stop Recording.</source>
        <translation>Die Aufzeichnung konnte nicht beendet werden.</translation>
    </message>
    <message>
        <source>The logger may have taken the command all the same: check with Get Settings.</source>
        <translation>Der Logger hat den Befehl möglicherweise trotzdem übernommen: Prüfen Sie das mit „Einst. lesen“.</translation>
    </message>
    <message>
        <source>The device you are using does not contain the preheat function.
This function can be used only with the HXL-30M.</source>
        <translation>Ihr Gerät hat keine Vorheizfunktion.
Diese Funktion gibt es nur beim HXL-30M.</translation>
    </message>
    <message>
        <source>Error in Upper/Lower Limit setting. 
Please input again.</source>
        <translation>Fehler bei der Ober-/Untergrenze. 
Bitte erneut eingeben.</translation>
    </message>
    <message>
        <source>Date and time check error

 Recording start date shows older than present.</source>
        <translation>Fehler bei der Prüfung von Datum und Uhrzeit

 Der Aufzeichnungsstart liegt vor der aktuellen Zeit.</translation>
    </message>
    <message>
        <source>The additional offset value exceeds 100(°C Calculated).</source>
        <translation>Der zusätzliche Offset überschreitet 100(°C berechnet).</translation>
    </message>
    <message>
        <source>* Month/Day/Year</source>
        <translation>* Mon./Tag/Jahr</translation>
    </message>
    <message>
        <source>* Day/Month/Year</source>
        <translation>* Tag/Mon./Jahr</translation>
    </message>
    <message>
        <source>Immediate Start</source>
        <translation>Sofortstart</translation>
    </message>
    <message>
        <source>Programmed Start</source>
        <translation>Programmierter Start</translation>
    </message>
    <message>
        <source>Manual Start</source>
        <translation>Manueller Start</translation>
    </message>
    <message>
        <source>Endless</source>
        <translation>Endlos</translation>
    </message>
    <message>
        <source>One Time</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>%1 &amp;Help</source>
        <translation>%1-&amp;Hilfe</translation>
    </message>
    <message>
        <source>Run with --help for more information.</source>
        <translation>Mit --help erfahren Sie mehr.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a command; the commands are: %2</source>
        <translation>»%1« ist kein Befehl; die Befehle sind: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a command of %2; the commands are: %3</source>
        <translation>»%1« ist kein Befehl von %2; die Befehle sind: %3</translation>
    </message>
    <message>
        <source>the file name &apos;%1&apos; is not UTF-8; rename the file to use it</source>
        <translation>der Dateiname »%1« ist kein UTF-8; benennen Sie die Datei um, um sie zu verwenden</translation>
    </message>
    <message>
        <source>expected USB or COM1..COM256, not &apos;%1&apos;</source>
        <translation>USB oder COM1..COM256 erwartet, nicht »%1«</translation>
    </message>
    <message>
        <source>no terminal to answer on; --yes answers Yes</source>
        <translation>kein Terminal zum Antworten; --yes antwortet mit Ja</translation>
    </message>
    <message>
        <source>hxl30-cli: run &quot;hxl30-cli doctor&quot; to see why the logger cannot be reached.</source>
        <translation>hxl30-cli: Führen Sie „hxl30-cli doctor“ aus, um zu sehen, warum der Logger nicht erreichbar ist.</translation>
    </message>
    <message>
        <source>Use this connection for this run instead of the stored one: USB or COM1..COM256</source>
        <translation>Für diesen Aufruf diese Verbindung statt der gespeicherten verwenden: USB oder COM1..COM256</translation>
    </message>
    <message>
        <source>Answer every question with Yes (the start&apos;s data-erase warning, ...)</source>
        <translation>Jede Frage mit Ja beantworten (die Löschwarnung beim Start, ...)</translation>
    </message>
    <message>
        <source>Only errors on standard error: no progress display, no messages of success, no question that --yes answers</source>
        <translation>Nur Fehler auf der Standardfehlerausgabe: keine Fortschrittsanzeige, keine Erfolgsmeldungen, keine Frage, die --yes beantwortet</translation>
    </message>
    <message>
        <source>The archive to use instead of the program&apos;s setting: a SQLite file, or a PostgreSQL server as a libpq URI (postgresql://host/db) or connection string (service=lab); the password comes from ~/.pgpass, the service file or PGPASSWORD</source>
        <translation>Das Archiv statt der Einstellung des Programms: eine SQLite-Datei oder ein PostgreSQL-Server als libpq-URI (postgresql://host/db) oder Verbindungszeichenfolge (service=lab); das Passwort kommt aus ~/.pgpass, der Service-Datei oder PGPASSWORD</translation>
    </message>
    <message>
        <source>The recording archive: every download is kept there, one series per recording</source>
        <translation>Das Aufzeichnungsarchiv: Jeder Download wird dort aufbewahrt, eine Messreihe je Aufzeichnung</translation>
    </message>
    <message>
        <source>Write a whole series as the viewers&apos; CSV, a workbook (XLSX) or a .ovs file</source>
        <translation>Eine ganze Messreihe als CSV der Anzeigeprogramme, als Arbeitsmappe (XLSX) oder als .ovs-Datei schreiben</translation>
    </message>
    <message>
        <source>The series&apos; id (see archive list)</source>
        <translation>Die Nummer der Messreihe (siehe archive list)</translation>
    </message>
    <message>
        <source>FILE.csv for the viewers&apos; CSV, - for that CSV on standard output, FILE.xlsx for the same as a workbook (numbers and dates stored as such), FILE.ovs for a voltage/pulse file of the whole series (only when it has no gaps)</source>
        <translation>FILE.csv für das CSV der Anzeigeprogramme, - für dieses CSV auf der Standardausgabe, FILE.xlsx für dasselbe als Arbeitsmappe (Zahlen und Daten als solche gespeichert), FILE.ovs für eine Spannungs-/Impulsdatei der ganzen Messreihe (nur ohne Lücken)</translation>
    </message>
    <message>
        <source>Numbers with the system&apos;s decimal separator (a decimal comma goes with &quot;;&quot; between fields)</source>
        <translation>Zahlen mit dem Dezimaltrennzeichen des Systems (zu einem Dezimalkomma gehört &quot;;&quot; zwischen den Feldern)</translation>
    </message>
    <message>
        <source>Add earlier .ovs and .ugd files to the archive</source>
        <translation>Frühere .ovs- und .ugd-Dateien in das Archiv aufnehmen</translation>
    </message>
    <message>
        <source>List the loggers, their series and the downloads in the archive</source>
        <translation>Die Logger, ihre Messreihen und die Downloads im Archiv auflisten</translation>
    </message>
    <message>
        <source>Rebuild every series from its downloads&apos; bytes and report each row and download that differs</source>
        <translation>Jede Messreihe aus den Bytes ihrer Downloads neu aufbauen und jede abweichende Zeile und jeden abweichenden Download melden</translation>
    </message>
    <message>
        <source>Write the voltage adjustment or the moisture probe equation</source>
        <translation>Den Spannungsabgleich oder die Formel des Feuchtefühlers schreiben</translation>
    </message>
    <message>
        <source>Moisture probe equation Y = aX + b (HXL-30M only)</source>
        <translation>Formel des Feuchtefühlers Y = aX + b (nur HXL-30M)</translation>
    </message>
    <message>
        <source>The EC-10 probe&apos;s default values</source>
        <translation>Die Standardwerte des Fühlers EC-10</translation>
    </message>
    <message>
        <source>The EC-20 probe&apos;s default values</source>
        <translation>Die Standardwerte des Fühlers EC-20</translation>
    </message>
    <message>
        <source>The slope a, 0 to 6.5535 (with --offset)</source>
        <translation>Die Steigung a, 0 bis 6.5535 (mit --offset)</translation>
    </message>
    <message>
        <source>The offset b in %, -100 to 100 (with --slope)</source>
        <translation>Der Offset b in %, -100 bis 100 (mit --slope)</translation>
    </message>
    <message>
        <source>Voltage adjustment: one point moves the offset, two points also the slope; --reset: a = 1, b = 0 V</source>
        <translation>Spannungsabgleich: ein Punkt verschiebt den Offset, zwei Punkte auch die Steigung; --reset: a = 1, b = 0 V</translation>
    </message>
    <message>
        <source>CURRENT:ADJUSTED in volts, what the logger shows and what it should show; once for a 1-point, twice for a 2-point adjustment</source>
        <translation>CURRENT:ADJUSTED in Volt: was der Logger anzeigt und was er anzeigen soll; einmal für einen 1-Punkt-, zweimal für einen 2-Punkt-Abgleich</translation>
    </message>
    <message>
        <source>Write the neutral adjustment, a = 1 and b = 0 V (Initialize)</source>
        <translation>Den neutralen Abgleich schreiben, a = 1 und b = 0 V (Zurücksetzen)</translation>
    </message>
    <message>
        <source>Read each logger into the archive, only what the archive lacks, and report what matters (run by the hxl30-collect timer)</source>
        <translation>Jeden Logger in das Archiv lesen, nur was dem Archiv fehlt, und das Wichtige melden (vom Timer hxl30-collect ausgeführt)</translation>
    </message>
    <message>
        <source>A logger to collect, USB or COM1..COM256; give it once per logger (default: the stored connection)</source>
        <translation>Ein abzurufender Logger, USB oder COM1..COM256; einmal je Logger angeben (Standard: die gespeicherte Verbindung)</translation>
    </message>
    <message>
        <source>Only archive the downloads: no data files in the data folder</source>
        <translation>Die Downloads nur archivieren: keine Datendateien im Datenordner</translation>
    </message>
    <message>
        <source>One JSON object per logger and line instead of the text report</source>
        <translation>Ein JSON-Objekt je Logger und Zeile statt des Textberichts</translation>
    </message>
    <message>
        <source>The schedule&apos;s period (default 24h; e.g. 12h, 1d, 30m), for the warning that the memory will overwrite readings before the next collection</source>
        <translation>Die Periode des Zeitplans (Standard 24h; z. B. 12h, 1d, 30m), für die Warnung, dass der Speicher vor dem nächsten Abruf Messwerte überschreibt</translation>
    </message>
    <message>
        <source>Find the logger: USB first, then the serial ports COM1-COM8</source>
        <translation>Den Logger suchen: zuerst USB, dann die seriellen Ports COM1-COM8</translation>
    </message>
    <message>
        <source>Store the connection found as the program&apos;s port settings (for all device types)</source>
        <translation>Die gefundene Verbindung als Schnittstelleneinstellung des Programms speichern (für alle Gerätetypen)</translation>
    </message>
    <message>
        <source>Check why the logger may not be reachable: the connection, its device, access, other programs</source>
        <translation>Prüfen, warum der Logger nicht erreichbar sein könnte: die Verbindung, ihr Gerät, der Zugriff, andere Programme</translation>
    </message>
    <message>
        <source>Download the recorded data and save them as the Download page does (automatic file name)</source>
        <translation>Die aufgezeichneten Daten herunterladen und wie die Download-Seite speichern (automatischer Dateiname)</translation>
    </message>
    <message>
        <source>Only the last COUNT hours or days, as &quot;Select Download&quot;: e.g. 2h or 3d (COUNT up to 99999)</source>
        <translation>Nur die letzten COUNT Stunden oder Tage, wie „Auswahl“: z. B. 2h oder 3d (COUNT bis 99999)</translation>
    </message>
    <message>
        <source>Save to FILE instead of the automatic name: FILE.ovs for voltage/pulse/moisture data, FILE.ugd for an event log, FILE.csv for the viewers&apos; CSV of either, FILE.xlsx for the same as a workbook</source>
        <translation>In FILE statt unter dem automatischen Namen speichern: FILE.ovs für Spannungs-/Impuls-/Feuchtedaten, FILE.ugd für ein Ereignisprotokoll, FILE.csv für das CSV der Anzeigeprogramme zu beidem, FILE.xlsx für dasselbe als Arbeitsmappe</translation>
    </message>
    <message>
        <source>Do not add this download to the archive</source>
        <translation>Diesen Download nicht in das Archiv aufnehmen</translation>
    </message>
    <message>
        <source>With -o FILE.csv: the system&apos;s decimal separator, and &quot;;&quot; between fields when it is &quot;,&quot;</source>
        <translation>Mit -o FILE.csv: das Dezimaltrennzeichen des Systems und &quot;;&quot; zwischen den Feldern, wenn es &quot;,&quot; ist</translation>
    </message>
    <message>
        <source>Write a saved .ovs or .ugd file as the viewers&apos; CSV, or as a workbook (XLSX)</source>
        <translation>Eine gespeicherte .ovs- oder .ugd-Datei als CSV der Anzeigeprogramme oder als Arbeitsmappe (XLSX) schreiben</translation>
    </message>
    <message>
        <source>The voltage/pulse (.ovs) or event (.ugd) file</source>
        <translation>Die Spannungs-/Impulsdatei (.ovs) oder Ereignisdatei (.ugd)</translation>
    </message>
    <message>
        <source>Write CSV: UTF-8, decimal point, &quot;,&quot; between fields unless --locale-separators</source>
        <translation>CSV schreiben: UTF-8, Dezimalpunkt, &quot;,&quot; zwischen den Feldern, außer mit --locale-separators</translation>
    </message>
    <message>
        <source>Write a workbook instead: numbers stored as numbers, local times as dates, the heading row frozen</source>
        <translation>Stattdessen eine Arbeitsmappe schreiben: Zahlen als Zahlen, Ortszeiten als Datum gespeichert, die Kopfzeile fixiert</translation>
    </message>
    <message>
        <source>The file (.csv, or .xlsx with --xlsx), - for standard output; default: FILE with .csv (.xlsx) in place of its extension</source>
        <translation>Die Datei (.csv, oder .xlsx mit --xlsx), - für die Standardausgabe; Standard: FILE mit .csv (.xlsx) statt seiner Endung</translation>
    </message>
    <message>
        <source>The system&apos;s decimal separator, and &quot;;&quot; between fields when it is &quot;,&quot;</source>
        <translation>Das Dezimaltrennzeichen des Systems und &quot;;&quot; zwischen den Feldern, wenn es &quot;,&quot; ist</translation>
    </message>
    <message>
        <source>Show the logger&apos;s recording settings and calibrations</source>
        <translation>Die Aufzeichnungseinstellungen und Abgleiche des Loggers zeigen</translation>
    </message>
    <message>
        <source>One JSON object instead of text lines (keys in docs/hxl30-cli.md)</source>
        <translation>Ein JSON-Objekt statt Textzeilen (Schlüssel in docs/hxl30-cli.md)</translation>
    </message>
    <message>
        <source>A recording&apos;s report as a PDF: settings, chart, statistics, excursions and the sources&apos; SHA-256</source>
        <translation>Der Bericht einer Aufzeichnung als PDF: Einstellungen, Grafik, Statistik, Überschreitungen und die SHA-256 der Quellen</translation>
    </message>
    <message>
        <source>Voltage/pulse files (.ovs), each a curve of the report</source>
        <translation>Spannungs-/Impulsdateien (.ovs), jede eine Kurve des Berichts</translation>
    </message>
    <message>
        <source>An archived series&apos; id (see archive list) in place of files</source>
        <translation>Die Nummer einer archivierten Messreihe (siehe archive list) statt Dateien</translation>
    </message>
    <message>
        <source>Only readings at or after this local time (ISO 8601)</source>
        <translation>Nur Messwerte ab dieser Ortszeit (ISO 8601)</translation>
    </message>
    <message>
        <source>Only readings at or before this local time (ISO 8601)</source>
        <translation>Nur Messwerte bis zu dieser Ortszeit (ISO 8601)</translation>
    </message>
    <message>
        <source>UPPER,LOWER in the readings&apos; unit (V, pulses, %) in place of the logger&apos;s own limits; either may be left empty</source>
        <translation>UPPER,LOWER in der Einheit der Messwerte (V, Impulse, %) statt der eigenen Grenzen des Loggers; jede darf leer bleiben</translation>
    </message>
    <message>
        <source>Count an excursion only when it lasts at least N readings, as an alarm delay does (default 0)</source>
        <translation>Eine Überschreitung erst zählen, wenn sie mindestens N Messwerte dauert, wie eine Alarmverzögerung (Standard 0)</translation>
    </message>
    <message>
        <source>Start a recording (the logger&apos;s recorded data is erased). Without flags: the last-used settings</source>
        <translation>Eine Aufzeichnung starten (die aufgezeichneten Daten des Loggers werden gelöscht). Ohne Optionen: die zuletzt verwendeten Einstellungen</translation>
    </message>
    <message>
        <source>Recording mode: one-time or endless</source>
        <translation>Aufzeichnungsart: one-time (einmalig) oder endless (endlos)</translation>
    </message>
    <message>
        <source>Programmed start at this local time, YYYY-MM-DDTHH:MM[:SS]</source>
        <translation>Programmierter Start zu dieser Ortszeit, YYYY-MM-DDTHH:MM[:SS]</translation>
    </message>
    <message>
        <source>Immediate start</source>
        <translation>Sofortstart</translation>
    </message>
    <message>
        <source>Upper limit, in the measuring mode&apos;s unit (with --lower)</source>
        <translation>Obergrenze in der Einheit der Messart (mit --lower)</translation>
    </message>
    <message>
        <source>Lower limit, in the measuring mode&apos;s unit (with --upper)</source>
        <translation>Untergrenze in der Einheit der Messart (mit --upper)</translation>
    </message>
    <message>
        <source>Start by wireless communication: permit or forbid</source>
        <translation>Start per Funk: permit (erlauben) oder forbid (verbieten)</translation>
    </message>
    <message>
        <source>Group name, up to 8 bytes in UTF-8: 8 ASCII characters, fewer with letters such as ä (default: empty)</source>
        <translation>Gruppenname, bis zu 8 Byte in UTF-8: 8 ASCII-Zeichen, weniger mit Buchstaben wie ä (Standard: leer)</translation>
    </message>
    <message>
        <source>Unit name, up to 8 bytes in UTF-8, as --group (default: empty)</source>
        <translation>Gerätename, bis zu 8 Byte in UTF-8, wie --group (Standard: leer)</translation>
    </message>
    <message>
        <source>The statistics, gaps and limit excursions of files or an archived series, as a report has them</source>
        <translation>Statistik, Lücken und Grenzüberschreitungen von Dateien oder einer archivierten Messreihe, wie ein Bericht sie enthält</translation>
    </message>
    <message>
        <source>Stop the logger&apos;s recording</source>
        <translation>Die Aufzeichnung des Loggers beenden</translation>
    </message>
    <message>
        <source>Configure an HXL-30M / HXL-30 logger and read it out, as the desktop program does.</source>
        <translation>Einen HXL-30M-/HXL-30-Logger einrichten und auslesen, wie es das Desktop-Programm tut.</translation>
    </message>
    <message>
        <source> V (Instantaneous Value)</source>
        <translation> V (Momentanwert)</translation>
    </message>
    <message>
        <source> V (Average Value)</source>
        <translation> V (Mittelwert)</translation>
    </message>
    <message>
        <source>Pulse(Rising)</source>
        <translation>Impuls(steigend)</translation>
    </message>
    <message>
        <source>Pulse(Falling)</source>
        <translation>Impuls(fallend)</translation>
    </message>
    <message>
        <source>Pulse(Event)</source>
        <translation>Impuls(Ereignis)</translation>
    </message>
    <message>
        <source>% (Moisture)</source>
        <translation>% (Feuchte)</translation>
    </message>
    <message>
        <source>--interval: &apos;%1&apos; is not one of %2</source>
        <translation>--interval: »%1« ist keiner der Werte %2</translation>
    </message>
    <message>
        <source>--mode: &apos;%1&apos; is not one of one-time, endless</source>
        <translation>--mode: »%1« ist keiner der Werte one-time, endless</translation>
    </message>
    <message>
        <source>--at: &apos;%1&apos; is not a local date and time YYYY-MM-DDTHH:MM[:SS]</source>
        <translation>--at: »%1« ist kein lokales Datum mit Uhrzeit im Format YYYY-MM-DDTHH:MM[:SS]</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is %3 bytes in UTF-8; the logger keeps at most %4 (a letter such as ä or é takes 2)</source>
        <translation>%1: »%2« ist in UTF-8 %3 Bytes lang; der Logger speichert höchstens %4 (ein Buchstabe wie ä oder é braucht 2)</translation>
    </message>
    <message>
        <source>--kind: &apos;%1&apos; is not one of %2</source>
        <translation>--kind: »%1« ist keiner der Werte %2</translation>
    </message>
    <message>
        <source>--preheat: &apos;%1&apos; is not one of %2</source>
        <translation>--preheat: »%1« ist keiner der Werte %2</translation>
    </message>
    <message>
        <source>--preheat: the preheat time can be chosen only with --kind voltage-instant</source>
        <translation>--preheat: die Vorheizzeit lässt sich nur mit --kind voltage-instant wählen</translation>
    </message>
    <message>
        <source>--upper/--lower: the %1 measuring mode has no limits</source>
        <translation>--upper/--lower: der Messmodus %1 hat keine Ober- und Untergrenzen</translation>
    </message>
    <message>
        <source>--wireless: &apos;%1&apos; is not one of permit, forbid</source>
        <translation>--wireless: »%1« ist keiner der Werte permit, forbid</translation>
    </message>
    <message>
        <source>Print this help message and exit</source>
        <translation>Diese Hilfe zeigen und beenden</translation>
    </message>
    <message>
        <source>Display program version information and exit</source>
        <translation>Die Version des Programms zeigen und beenden</translation>
    </message>
    <message>
        <source>calibrate moisture: give one of --ec10, --ec20, or --slope A --offset B</source>
        <translation>calibrate moisture: Geben Sie eines von --ec10, --ec20 oder --slope A --offset B an</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number</source>
        <translation>%1: »%2« ist keine Zahl</translation>
    </message>
    <message>
        <source>Calculation Equation</source>
        <translation>Berechnungsformel</translation>
    </message>
    <message>
        <source>--point: &apos;%1&apos; is not CURRENT:ADJUSTED, two numbers in volts</source>
        <translation>--point: »%1« ist nicht CURRENT:ADJUSTED, zwei Zahlen in Volt</translation>
    </message>
    <message>
        <source>calibrate voltage: give --point X1:Y1 [--point X2:Y2], or --reset</source>
        <translation>calibrate voltage: Geben Sie --point X1:Y1 [--point X2:Y2] oder --reset an</translation>
    </message>
    <message>
        <source>Voltage Adjustment</source>
        <translation>Spannungsabgleich</translation>
    </message>
    <message>
        <source>%1 via USB</source>
        <translation>%1 über USB</translation>
    </message>
    <message>
        <source>%1 at COM%2</source>
        <translation>%1 an COM%2</translation>
    </message>
    <message>
        <source>No temporary folder for the data: %1</source>
        <translation>Kein temporärer Ordner für die Daten: %1</translation>
    </message>
    <message>
        <source>%1 is no name for an event log: the data are saved as %2.</source>
        <translation>%1 ist kein Name für ein Ereignisprotokoll: Die Daten sind als %2 gespeichert.</translation>
    </message>
    <message>
        <source>%1 is no name for voltage/pulse data: the data are saved as %2.</source>
        <translation>%1 ist kein Name für Spannungs-/Impulsdaten: Die Daten sind als %2 gespeichert.</translation>
    </message>
    <message>
        <source>The data are saved as %1 instead.</source>
        <translation>Die Daten sind stattdessen als %1 gespeichert.</translation>
    </message>
    <message>
        <source>The download was not archived. %1</source>
        <translation>Der Download wurde nicht archiviert. %1</translation>
    </message>
    <message>
        <source>expected a count and h or d, e.g. 2h or 3d, not &apos;%1&apos;</source>
        <translation>eine Anzahl mit h oder d erwartet, z. B. 2h oder 3d, nicht »%1«</translation>
    </message>
    <message>
        <source>expected a file name ending in .ovs, .ugd, .csv or .xlsx, not &apos;%1&apos;</source>
        <translation>ein Dateiname auf .ovs, .ugd, .csv oder .xlsx erwartet, nicht »%1«</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>Die Datei %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No temporary folder for the CSV: %1</source>
        <translation>Kein temporärer Ordner für das CSV: %1</translation>
    </message>
    <message>
        <source>Give one of --csv and --xlsx.</source>
        <translation>Geben Sie --csv oder --xlsx an.</translation>
    </message>
    <message>
        <source>%1 does not end in %2, the format asked for.</source>
        <translation>%1 endet nicht auf %2, das verlangte Format.</translation>
    </message>
    <message>
        <source>The CSV %1 is written, but standard output failed: %2</source>
        <translation>Das CSV %1 ist geschrieben, aber die Standardausgabe ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>expected a file name ending in .ovs or .ugd, not &apos;%1&apos;</source>
        <translation>ein Dateiname auf .ovs oder .ugd erwartet, nicht »%1«</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>GroupName</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Unit Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Recording Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Recording Mode</source>
        <translation>Aufzeichnungsart</translation>
    </message>
    <message>
        <source>Start Method</source>
        <translation>Startart</translation>
    </message>
    <message>
        <source>Recording Start Date/Time</source>
        <translation>Start der Aufzeichnung</translation>
    </message>
    <message>
        <source>Preheat Time</source>
        <translation>Vorheizzeit</translation>
    </message>
    <message>
        <source>Upper Limits</source>
        <translation>Obergrenze</translation>
    </message>
    <message>
        <source>Lower Limits</source>
        <translation>Untergrenze</translation>
    </message>
    <message>
        <source>Upper and Lower Limits</source>
        <translation>Ober- und Untergrenze</translation>
    </message>
    <message>
        <source>Start Wireless Communication</source>
        <translation>Start per Funk</translation>
    </message>
    <message>
        <source>Permit</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <source>Forbid</source>
        <translation>Verbieten</translation>
    </message>
    <message>
        <source>Recorded Readings</source>
        <translation>Aufgezeichnete Messwerte</translation>
    </message>
    <message>
        <source>The PDF to write (A4, or Letter in a US or Canadian locale)</source>
        <translation>Die zu schreibende PDF-Datei (A4, oder Letter in einem US- oder kanadischen Gebietsschema)</translation>
    </message>
    <message>
        <source>expected a file name ending in .pdf, not &apos;%1&apos;</source>
        <translation>ein Dateiname auf .pdf erwartet, nicht »%1«</translation>
    </message>
    <message>
        <source>The report cannot be drawn: the tool started without its drawing part.</source>
        <translation>Der Bericht kann nicht gezeichnet werden: Das Werkzeug wurde ohne seinen Zeichenteil gestartet.</translation>
    </message>
    <message>
        <source>%1 (the report goes on without the archive&apos;s limits)</source>
        <translation>%1 (der Bericht wird ohne die Grenzen des Archivs fortgesetzt)</translation>
    </message>
    <message>
        <source>expected a date and time like 2027-01-04T06:00:00 (local, or with its offset), not &apos;%1&apos;</source>
        <translation>Datum und Uhrzeit wie 2027-01-04T06:00:00 erwartet (Ortszeit oder mit Zeitzonenversatz), nicht »%1«</translation>
    </message>
    <message>
        <source>expected UPPER,LOWER with upper above lower (e.g. 30,10 or ,10), not &apos;%1&apos;</source>
        <translation>UPPER,LOWER mit der oberen über der unteren Grenze erwartet (z. B. 30,10 oder ,10), nicht »%1«</translation>
    </message>
    <message>
        <source>--from lies after --to.</source>
        <translation>--from liegt nach --to.</translation>
    </message>
    <message>
        <source>Series %1 is an event log: a report covers sampled readings.</source>
        <translation>Messreihe %1 ist ein Ereignisprotokoll: Ein Bericht umfasst abgetastete Messwerte.</translation>
    </message>
    <message>
        <source>Give one or more .ovs files, or --series.</source>
        <translation>Geben Sie eine oder mehrere .ovs-Dateien oder --series an.</translation>
    </message>
    <message>
        <source>Recording interval: %1</source>
        <translation>Aufzeichnungsintervall: %1</translation>
    </message>
    <message>
        <source>Measuring mode: %1</source>
        <translation>Messart: %1</translation>
    </message>
    <message>
        <source>Preheat time (voltage-instant only): %1</source>
        <translation>Vorheizzeit (nur voltage-instant): %1</translation>
    </message>
    <message>
        <source>Voltage, instantaneous value</source>
        <translation>Spannung, Momentanwert</translation>
    </message>
    <message>
        <source>Voltage, average value</source>
        <translation>Spannung, Mittelwert</translation>
    </message>
    <message>
        <source>Voltage, moisture</source>
        <translation>Spannung, Feuchte</translation>
    </message>
    <message>
        <source>Pulse, Rising</source>
        <translation>Impuls, steigend</translation>
    </message>
    <message>
        <source>Pulse, Falling</source>
        <translation>Impuls, fallend</translation>
    </message>
    <message>
        <source>Pulse, Event</source>
        <translation>Impuls, Ereignis</translation>
    </message>
    <message>
        <source>given</source>
        <translation>angegeben</translation>
    </message>
    <message>
        <source>the recording&apos;s settings header</source>
        <translation>Einstellungskopf der Aufzeichnung</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>above %1 to %2, %3 s, extreme %4 at %5</source>
        <translation>Überschreitung %1 bis %2, %3 s, Extremwert %4 um %5</translation>
    </message>
    <message>
        <source>below %1 to %2, %3 s, extreme %4 at %5</source>
        <translation>Unterschreitung %1 bis %2, %3 s, Extremwert %4 um %5</translation>
    </message>
    <message>
        <source>One JSON object (keys in docs/hxl30-cli.md) in place of the text</source>
        <translation>Ein JSON-Objekt (Schlüssel in docs/hxl30-cli.md) statt des Texts</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Subcommands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>Aufruf</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPTIONEN</translation>
    </message>
    <message>
        <source>SUBCOMMAND</source>
        <translation>BEFEHL</translation>
    </message>
    <message>
        <source>SUBCOMMANDS</source>
        <translation>BEFEHLE</translation>
    </message>
    <message>
        <source>Positionals</source>
        <translation>Argumente</translation>
    </message>
    <message>
        <source>REQUIRED</source>
        <translation>ERFORDERLICH</translation>
    </message>
    <message>
        <source>Needs</source>
        <translation>Erfordert</translation>
    </message>
    <message>
        <source>Excludes</source>
        <translation>Schließt aus</translation>
    </message>
    <message>
        <source>Env</source>
        <translation>Umgebung</translation>
    </message>
    <message>
        <source>The following argument was not expected: %1</source>
        <translation>Dieses Argument war nicht erwartet: %1</translation>
    </message>
    <message>
        <source>The following arguments were not expected: %1</source>
        <translation>Diese Argumente waren nicht erwartet: %1</translation>
    </message>
    <message>
        <source>A subcommand is required</source>
        <translation>Ein Befehl ist erforderlich</translation>
    </message>
    <message>
        <source>%1 is required</source>
        <translation>%1 ist erforderlich</translation>
    </message>
    <message>
        <source>%1 requires %2</source>
        <translation>%1 erfordert %2</translation>
    </message>
    <message>
        <source>%1 excludes %2</source>
        <translation>%1 schließt %2 aus</translation>
    </message>
    <message>
        <source>%1: %2 required %3 missing</source>
        <translation>%1: %2 erforderliche Angabe (%3) fehlt</translation>
    </message>
    <message>
        <source>Could not convert: %1 = %2</source>
        <translation>%1: »%2« ist kein zulässiger Wert</translation>
    </message>
    <message>
        <source>%1: Value %2 not in range %3 to %4</source>
        <translation>%1: Der Wert %2 liegt nicht zwischen %3 und %4</translation>
    </message>
    <message>
        <source>The CSV could not be read back: %1</source>
        <translation>Das CSV konnte nicht zurückgelesen werden: %1</translation>
    </message>
    <message>
        <source>The CSV could not be written to standard output: %1</source>
        <translation>Das CSV konnte nicht auf die Standardausgabe geschrieben werden: %1</translation>
    </message>
    <message>
        <source>standard output could not be written: %1</source>
        <translation>die Standardausgabe konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Exist</source>
        <translation>Vorhanden</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
    <message>
        <source>readings: %1</source>
        <translation>Messwerte: %1</translation>
    </message>
    <message>
        <source>from %1 to %2</source>
        <translation>von %1 bis %2</translation>
    </message>
    <message>
        <source>minimum %1 %2 at %3</source>
        <translation>Minimum %1 %2 um %3</translation>
    </message>
    <message>
        <source>maximum %1 %2 at %3</source>
        <translation>Maximum %1 %2 um %3</translation>
    </message>
    <message>
        <source>mean %1, standard deviation %2</source>
        <translation>Mittelwert %1, Standardabweichung %2</translation>
    </message>
    <message>
        <source>gaps: %1 (%2 readings missing)</source>
        <translation>Lücken: %1 (%2 Messwerte fehlen)</translation>
    </message>
    <message>
        <source>limits: upper %1, lower %2 (%3)</source>
        <translation>Grenzen: oben %1, unten %2 (%3)</translation>
    </message>
    <message>
        <source>excursions: %1 above (%2 s), %3 below (%4 s)</source>
        <translation>Grenzverletzungen: %1 oberhalb (%2 s), %3 unterhalb (%4 s)</translation>
    </message>
    <message>
        <source>limits: none</source>
        <translation>Grenzen: keine</translation>
    </message>
    <message>
        <source>The connection to the archive&apos;s database was lost (the server stopped or closed it).</source>
        <translation>Die Verbindung zur Datenbank des Archivs ist abgebrochen (der Server wurde beendet oder hat sie geschlossen).</translation>
    </message>
    <message>
        <source>%1 / %2 Data</source>
        <translation>%1 / %2 Daten</translation>
    </message>
    <message>
        <source>Interrupted (Ctrl+C): the archive did not answer in time; the program ends and the database rolls back its unfinished transaction.</source>
        <translation>Unterbrochen (Strg+C): Das Archiv hat nicht rechtzeitig geantwortet; das Programm endet, und die Datenbank setzt ihre nicht abgeschlossene Transaktion zurück.</translation>
    </message>
    <message>
        <source>Warning: the password in --archive is visible to every user of this machine (ps, /proc) while the command runs; keep it in ~/.pgpass or a service file (service=NAME) instead.</source>
        <translation>Warnung: Das Passwort in --archive ist für jeden Benutzer dieses Rechners sichtbar (ps, /proc), solange der Befehl läuft; bewahren Sie es stattdessen in ~/.pgpass oder einer Dienstdatei (service=NAME) auf.</translation>
    </message>
    <message>
        <source>The channel name &quot;%1&quot; of series %2 takes more than %3 bytes, as many as a .ovs file holds: the file names it &quot;%4&quot;.</source>
        <translation>Der Kanalname »%1« der Messreihe %2 braucht mehr als %3 Bytes, so viele, wie eine .ovs-Datei fasst: Die Datei nennt ihn »%4«.</translation>
    </message>
    <message>
        <source>Series %1 is an event log: a .ovs file holds sampled data only; export it as .csv.</source>
        <translation>Messreihe %1 ist ein Ereignisprotokoll: Eine .ovs-Datei enthält nur Messdaten; exportieren Sie sie als .csv.</translation>
    </message>
    <message>
        <source>Series %1 does not fit a .ovs file: it has a gap after %2 (a .ovs file holds its values one interval apart, without gaps); export it as .csv.</source>
        <translation>Messreihe %1 passt nicht in eine .ovs-Datei: Sie hat eine Lücke nach %2 (eine .ovs-Datei enthält ihre Werte im Abstand eines Intervalls, ohne Lücken); exportieren Sie sie als .csv.</translation>
    </message>
    <message>
        <source>Series %1 holds no readings a .ovs file can take.</source>
        <translation>Messreihe %1 enthält keine Messwerte, die eine .ovs-Datei aufnehmen kann.</translation>
    </message>
    <message>
        <source>The file %1 is written, but standard output failed: %2</source>
        <translation>Die Datei %1 ist geschrieben, aber die Standardausgabe ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>expected a file name ending in .csv, .xlsx or .ovs, or -, not &apos;%1&apos;</source>
        <translation>ein Dateiname mit der Endung .csv, .xlsx oder .ovs oder - erwartet, nicht »%1«</translation>
    </message>
    <message>
        <source>Interrupted (Ctrl+C): the files after this point were not imported.</source>
        <translation>Unterbrochen (Strg+C): Die Dateien ab hier wurden nicht importiert.</translation>
    </message>
    <message>
        <source>%1: series %2 (new), %3 new, %4 disagreeing</source>
        <translation>%1: Messreihe %2 (neu), %3 neu, %4 abweichend</translation>
    </message>
    <message>
        <source>%1: series %2, %3 new, %4 disagreeing</source>
        <translation>%1: Messreihe %2, %3 neu, %4 abweichend</translation>
    </message>
    <message>
        <source>The voltage/pulse (.ovs) and event (.ugd) files</source>
        <translation>Die Spannungs-/Impulsdateien (.ovs) und Ereignisdateien (.ugd)</translation>
    </message>
    <message>
        <source>Archive: %1</source>
        <translation>Archiv: %1</translation>
    </message>
    <message>
        <source>Logger %1 / %2 (model %3)</source>
        <translation>Logger %1 / %2 (Modell %3)</translation>
    </message>
    <message>
        <source>Logger %1 / %2 (model %3, series %4)</source>
        <translation>Logger %1 / %2 (Modell %3, Baureihe %4)</translation>
    </message>
    <message>
        <source>  Series %1: kind %2, every %3 s, %4, %5 to %6, %7 samples, %8 downloads, %9 disagreements</source>
        <translation>  Messreihe %1: Art %2, alle %3 s, %4, %5 bis %6, %7 Messwerte, %8 Downloads, %9 Abweichungen</translation>
    </message>
    <message>
        <source>endless</source>
        <translation>endlos</translation>
    </message>
    <message>
        <source>one time</source>
        <translation>einmalig</translation>
    </message>
    <message>
        <source>    Download %1 at %2: %3 samples (%4 new, %5 disagreeing), %6 (imported)</source>
        <translation>    Download %1 am %2: %3 Messwerte (%4 neu, %5 abweichend), %6 (importiert)</translation>
    </message>
    <message>
        <source>    Download %1 at %2: %3 samples (%4 new, %5 disagreeing), %6</source>
        <translation>    Download %1 am %2: %3 Messwerte (%4 neu, %5 abweichend), %6</translation>
    </message>
    <message>
        <source>The list could not be written to standard output: %1</source>
        <translation>Die Liste konnte nicht auf die Standardausgabe geschrieben werden: %1</translation>
    </message>
    <message>
        <source>One JSON object: the series (id, group, unit, kind, interval, samples, downloads, disagreements, first, last) and the downloads (keys in docs/hxl30-cli.md)</source>
        <translation>Ein JSON-Objekt: die Messreihen (id, group, unit, kind, interval, samples, downloads, disagreements, first, last) und die Downloads (Schlüssel in docs/hxl30-cli.md)</translation>
    </message>
    <message>
        <source>raw %1</source>
        <translation>Rohwert %1</translation>
    </message>
    <message>
        <source>%1 in its downloads, not in the archive</source>
        <translation>%1 in ihren Downloads, nicht im Archiv</translation>
    </message>
    <message>
        <source>%1 in the archive, in none of its downloads</source>
        <translation>%1 im Archiv, in keinem ihrer Downloads</translation>
    </message>
    <message>
        <source>the archive holds %1, its downloads give %2</source>
        <translation>das Archiv enthält %1, ihre Downloads ergeben %2</translation>
    </message>
    <message>
        <source>Series %1, event at %2: %3</source>
        <translation>Messreihe %1, Ereignis um %2: %3</translation>
    </message>
    <message>
        <source>Series %1, reading at %2: %3</source>
        <translation>Messreihe %1, Messwert um %2: %3</translation>
    </message>
    <message>
        <source>its bytes no longer match their SHA-256</source>
        <translation>seine Bytes passen nicht mehr zu ihrer SHA-256</translation>
    </message>
    <message>
        <source>its bytes do not hold the readings it was archived with</source>
        <translation>seine Bytes enthalten nicht die Messwerte, mit denen er archiviert wurde</translation>
    </message>
    <message>
        <source>the imported file %1 no longer matches its SHA-256; its rows are taken as they are</source>
        <translation>die importierte Datei %1 passt nicht mehr zu ihrer SHA-256; ihre Zeilen werden so genommen, wie sie sind</translation>
    </message>
    <message>
        <source>the imported file %1 cannot be read; its rows are taken as they are</source>
        <translation>die importierte Datei %1 kann nicht gelesen werden; ihre Zeilen werden so genommen, wie sie sind</translation>
    </message>
    <message>
        <source>archived without a SHA-256; rebuilt, but its bytes are not checked</source>
        <translation>ohne SHA-256 archiviert; neu aufgebaut, aber seine Bytes werden nicht geprüft</translation>
    </message>
    <message>
        <source>Series %1, download %2: %3</source>
        <translation>Messreihe %1, Download %2: %3</translation>
    </message>
    <message>
        <source>%1 series, %2 downloads, %3 rows rebuilt from their bytes (%4 taken as they are)</source>
        <translation>%1 Messreihen, %2 Downloads, %3 Zeilen aus ihren Bytes neu aufgebaut (%4 so genommen, wie sie sind)</translation>
    </message>
    <message>
        <source>%1 series, %2 downloads, %3 rows rebuilt from their bytes</source>
        <translation>%1 Messreihen, %2 Downloads, %3 Zeilen aus ihren Bytes neu aufgebaut</translation>
    </message>
    <message>
        <source>%1: the archive matches its downloads.</source>
        <translation>%1: Das Archiv stimmt mit seinen Downloads überein.</translation>
    </message>
    <message>
        <source>%1: %2, %3.</source>
        <translation>%1: %2, %3.</translation>
    </message>
    <message>
        <source>%1 row differs</source>
        <translation>%1 Zeile weicht ab</translation>
    </message>
    <message>
        <source>%1 rows differ</source>
        <translation>%1 Zeilen weichen ab</translation>
    </message>
    <message>
        <source>%1 download is damaged</source>
        <translation>%1 Download ist beschädigt</translation>
    </message>
    <message>
        <source>%1 downloads are damaged</source>
        <translation>%1 Downloads sind beschädigt</translation>
    </message>
    <message>
        <source>Only the series with this id (see archive list)</source>
        <translation>Nur die Messreihe mit dieser ID (siehe archive list)</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>  error: %1</source>
        <translation>  Fehler: %1</translation>
    </message>
    <message>
        <source>%1 new readings, %2 to %3</source>
        <translation>%1 neue Messwerte, %2 bis %3</translation>
    </message>
    <message>
        <source>%1 new events</source>
        <translation>%1 neue Ereignisse</translation>
    </message>
    <message>
        <source>%1 new readings</source>
        <translation>%1 neue Messwerte</translation>
    </message>
    <message>
        <source>  battery %1, memory %2 of %3 readings (%4 recording)</source>
        <translation>  Batterie %1, Speicher %2 von %3 Messwerten (Aufzeichnung %4)</translation>
    </message>
    <message>
        <source>one-time</source>
        <translation>einmalig</translation>
    </message>
    <message>
        <source>  warning: %1</source>
        <translation>  Warnung: %1</translation>
    </message>
    <message>
        <source>  file: %1</source>
        <translation>  Datei: %1</translation>
    </message>
    <message>
        <source>Collection failed: %1</source>
        <translation>Abruf fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Collection warning: %1</source>
        <translation>Warnung beim Abruf: %1</translation>
    </message>
    <message>
        <source>The collection log %1 could not be written.</source>
        <translation>Das Abrufprotokoll %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The report could not be written to standard output.</source>
        <translation>Der Bericht konnte nicht auf die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <source>expected a duration of a minute to a year, e.g. 30m, 12h or 1d, not &apos;%1&apos;</source>
        <translation>eine Dauer von einer Minute bis zu einem Jahr erwartet, z. B. 30m, 12h oder 1d, nicht »%1«</translation>
    </message>
    <message>
        <source>the connection string does not parse: each part must be keyword=value</source>
        <translation>die Verbindungszeichenfolge ist ungültig: Jeder Teil muss die Form keyword=value haben</translation>
    </message>
    <message>
        <source>the connection string does not parse: the value of %1 has a quote that is not closed, or text right after its closing quote (write a quote inside a value as \&apos;)</source>
        <translation>die Verbindungszeichenfolge ist ungültig: Der Wert von %1 hat ein Anführungszeichen, das nicht geschlossen wird, oder Text direkt nach dem schließenden Anführungszeichen (schreiben Sie ein Anführungszeichen in einem Wert als \&apos;)</translation>
    </message>
    <message>
        <source>The archive&apos;s stored location holds a password, so it is not used: store the location without it (Archive Settings) and keep the password in ~/.pgpass or a service file.</source>
        <translation>Der gespeicherte Speicherort des Archivs enthält ein Passwort und wird deshalb nicht verwendet: Speichern Sie den Speicherort ohne Passwort (Archiveinstellungen) und bewahren Sie das Passwort in ~/.pgpass oder einer Dienstdatei auf.</translation>
    </message>
    <message>
        <source>The archive&apos;s location holds a password, which is never stored. Give the location without it and keep the password in ~/.pgpass, a service file (service=NAME) or PGPASSWORD.</source>
        <translation>Der Speicherort des Archivs enthält ein Passwort, das nie gespeichert wird. Geben Sie den Speicherort ohne Passwort an und bewahren Sie das Passwort in ~/.pgpass, einer Dienstdatei (service=NAME) oder PGPASSWORD auf.</translation>
    </message>
    <message>
        <source>interrupted (Ctrl+C); the transaction was rolled back</source>
        <translation>unterbrochen (Strg+C); die Transaktion wurde zurückgesetzt</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>could not be written</source>
        <translation>konnte nicht beschrieben werden</translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation>konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>nothing is written</source>
        <translation>es wird nichts geschrieben</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine normale Datei</translation>
    </message>
    <message>
        <source>the value of %1 holds a &quot;;&quot;, which the Qt SQL driver cannot pass on (put it in a service file and name the service)</source>
        <translation>der Wert von %1 enthält ein »;«, das der Qt-SQL-Treiber nicht weitergeben kann (tragen Sie ihn in eine Dienstdatei ein und nennen Sie den Dienst)</translation>
    </message>
    <message>
        <source>the series&apos; readings do not add up</source>
        <translation>die Messwerte der Messreihe passen nicht zusammen</translation>
    </message>
    <message>
        <source>it is damaged: %1</source>
        <translation>es ist beschädigt: %1</translation>
    </message>
    <message>
        <source>a reading that is no number</source>
        <translation>ein Messwert, der keine Zahl ist</translation>
    </message>
    <message>
        <source>holds no series %1</source>
        <translation>enthält keine Messreihe %1</translation>
    </message>
    <message>
        <source>see archive list</source>
        <translation>siehe archive list</translation>
    </message>
    <message>
        <source>The archive %1 %2: %3</source>
        <translation>Das Archiv %1 %2: %3</translation>
    </message>
    <message>
        <source>the Qt SQL driver %1 is not installed (Debian package %2)</source>
        <translation>der Qt-SQL-Treiber %1 ist nicht installiert (Debian-Paket %2)</translation>
    </message>
    <message>
        <source>series %1 counts %2 samples but holds %3</source>
        <translation>Messreihe %1 zählt %2 Messwerte, enthält aber %3</translation>
    </message>
    <message>
        <source>series %1 counts %2 samples but %3 were read</source>
        <translation>Messreihe %1 zählt %2 Messwerte, gelesen wurden aber %3</translation>
    </message>
    <message>
        <source>series %1 holds an event outside its time range</source>
        <translation>Messreihe %1 enthält ein Ereignis außerhalb ihres Zeitraums</translation>
    </message>
    <message>
        <source>series %1 holds a reading off its time grid</source>
        <translation>Messreihe %1 enthält einen Messwert außerhalb ihres Zeitrasters</translation>
    </message>
    <message>
        <source>there is no such file (only a download or an import creates an archive)</source>
        <translation>diese Datei gibt es nicht (nur ein Download oder ein Import legt ein Archiv an)</translation>
    </message>
    <message>
        <source>the file is read-only for this user (no write permission): nothing is written</source>
        <translation>die Datei ist für diesen Benutzer schreibgeschützt (keine Schreibberechtigung): es wird nichts geschrieben</translation>
    </message>
    <message>
        <source>its folder %1 is read-only for this user (SQLite writes its journal there): nothing is written</source>
        <translation>sein Ordner %1 ist für diesen Benutzer schreibgeschützt (SQLite schreibt dort sein Journal): es wird nichts geschrieben</translation>
    </message>
    <message>
        <source>its folder cannot be made</source>
        <translation>sein Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>it holds no archive of this program (%1)</source>
        <translation>es enthält kein Archiv dieses Programms (%1)</translation>
    </message>
    <message>
        <source>it holds no archive of this program (no schema version)</source>
        <translation>es enthält kein Archiv dieses Programms (keine Schemaversion)</translation>
    </message>
    <message>
        <source>the server did not answer for %1 s; the connection was given up</source>
        <translation>der Server hat %1 s lang nicht geantwortet; die Verbindung wurde aufgegeben</translation>
    </message>
    <message>
        <source>the logger&apos;s row was not found after it was added</source>
        <translation>die Zeile des Loggers wurde nach dem Einfügen nicht gefunden</translation>
    </message>
    <message>
        <source>the new series got no id</source>
        <translation>die neue Messreihe hat keine ID erhalten</translation>
    </message>
    <message>
        <source>the new download got no id</source>
        <translation>der neue Download hat keine ID erhalten</translation>
    </message>
    <message>
        <source>its schema version %1 is newer than this program&apos;s %2; nothing is written</source>
        <translation>seine Schemaversion %1 ist neuer als die dieses Programms (%2); es wird nichts geschrieben</translation>
    </message>
    <message>
        <source>is not open</source>
        <translation>ist nicht geöffnet</translation>
    </message>
    <message>
        <source>is open for reading only</source>
        <translation>ist nur zum Lesen geöffnet</translation>
    </message>
    <message>
        <source>The archive %1 has schema version %2, newer than this program knows (%3): it is not written to. Use a newer version of the program.</source>
        <translation>Das Archiv %1 hat die Schemaversion %2, neuer als die, die dieses Programm kennt (%3): Es wird nicht hineingeschrieben. Verwenden Sie eine neuere Version des Programms.</translation>
    </message>
    <message>
        <source>The download was saved to %1 but not archived. %2
Add it to the archive later with: %3</source>
        <translation>Der Download wurde in %1 gespeichert, aber nicht archiviert. %2
Fügen Sie ihn später dem Archiv hinzu mit: %3</translation>
    </message>
    <message>
        <source>The download was saved to %1 but not archived. %2
Add it to the archive later: Settings &gt; Recording Archive..., then Import Files... and choose this file.</source>
        <translation>Der Download wurde in %1 gespeichert, aber nicht archiviert. %2
Fügen Sie ihn später dem Archiv hinzu: Einstellungen &gt; Aufzeichnungsarchiv..., dann Dateien importieren... und diese Datei wählen.</translation>
    </message>
    <message>
        <source>%1: the file holds no samples with times</source>
        <translation>%1: Die Datei enthält keine Messwerte mit Zeiten</translation>
    </message>
    <message>
        <source>%1: not a .ovs or .ugd data file</source>
        <translation>%1: keine .ovs- oder .ugd-Datendatei</translation>
    </message>
    <message>
        <source>the database driver gives no PostgreSQL connection</source>
        <translation>der Datenbanktreiber liefert keine PostgreSQL-Verbindung</translation>
    </message>
    <message>
        <source>the PostgreSQL client library of the database driver is not loaded</source>
        <translation>die PostgreSQL-Clientbibliothek des Datenbanktreibers ist nicht geladen</translation>
    </message>
    <message>
        <source>%1 readings were overwritten in the logger before they were collected: %2 to %3 are missing (the archive keeps the gap).</source>
        <translation>%1 Messwerte wurden im Logger überschrieben, bevor sie abgerufen wurden: %2 bis %3 fehlen (das Archiv behält die Lücke).</translation>
    </message>
    <message>
        <source>The logger&apos;s memory will overwrite readings not yet collected in %1 hours, before the next collection: collect more often.</source>
        <translation>Der Speicher des Loggers überschreibt in %1 Stunden, vor dem nächsten Abruf, noch nicht abgerufene Messwerte: Rufen Sie öfter ab.</translation>
    </message>
    <message>
        <source>The logger&apos;s battery is low (%1 left).</source>
        <translation>Die Batterie des Loggers ist schwach (%1 übrig).</translation>
    </message>
    <message>
        <source>The logger&apos;s memory is full: the one-time recording has stopped.</source>
        <translation>Der Speicher des Loggers ist voll: Die einmalige Aufzeichnung wurde beendet.</translation>
    </message>
    <message>
        <source>The download did not complete.</source>
        <translation>Der Download wurde nicht abgeschlossen.</translation>
    </message>
    <message>
        <source>The download gave no settings header.</source>
        <translation>Der Download hat keinen Einstellungskopf geliefert.</translation>
    </message>
    <message>
        <source>Exit status 0 when no problem was found, 1 when the report lists one or more.</source>
        <translation>Rückgabewert 0, wenn kein Problem gefunden wurde, 1, wenn der Bericht eines oder mehrere aufführt.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument »%1«.</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; for the options.</source>
        <translation>Die Optionen zeigt »%1 --help«.</translation>
    </message>
    <message>
        <source>The logger answers on %1: the connection works.</source>
        <translation>Der Logger antwortet an %1: die Verbindung funktioniert.</translation>
    </message>
    <message>
        <source>The logger answers on %1 (%2): the connection works.</source>
        <translation>Der Logger antwortet an %1 (%2): die Verbindung funktioniert.</translation>
    </message>
    <message>
        <source>Make the settings again on the Communication Port Settings page.</source>
        <translation>Nehmen Sie die Einstellungen auf der Seite Schnittstelleneinstellungen erneut vor.</translation>
    </message>
    <message>
        <source>The stored connection kind (%1) is not valid, so the program uses RS-232C on COM1.</source>
        <translation>Die gespeicherte Verbindungsart (%1) ist ungültig, daher verwendet das Programm RS-232C an COM1.</translation>
    </message>
    <message>
        <source>The stored port number (%1) is not valid, so the program uses COM1.</source>
        <translation>Die gespeicherte Portnummer (%1) ist ungültig, daher verwendet das Programm COM1.</translation>
    </message>
    <message>
        <source>The configured connection is USB; the port map entry %1 points at %2.</source>
        <translation>Die eingestellte Verbindung ist USB; der Eintrag %1 der Portzuordnung verweist auf %2.</translation>
    </message>
    <message>
        <source>The configured connection is RS-232C on %1; the port map entry %2 points at %3.</source>
        <translation>Die eingestellte Verbindung ist RS-232C an %1; der Eintrag %2 der Portzuordnung verweist auf %3.</translation>
    </message>
    <message>
        <source>The configured connection is USB; the logger (USB id %1) is %2.</source>
        <translation>Die eingestellte Verbindung ist USB; der Logger (USB-ID %1) ist %2.</translation>
    </message>
    <message>
        <source>The configured connection is USB, but no device with the logger&apos;s USB id %1 is attached.</source>
        <translation>Die eingestellte Verbindung ist USB, aber kein Gerät mit der USB-ID %1 des Loggers ist angeschlossen.</translation>
    </message>
    <message>
        <source>Connect the logger with its USB cable and check that &quot;lsusb&quot; lists %1; if it is on a serial cable instead, choose RS-232C on the Communication Port Settings page.</source>
        <translation>Schließen Sie den Logger mit seinem USB-Kabel an und prüfen Sie, ob »lsusb« %1 auflistet; hängt er stattdessen an einem seriellen Kabel, wählen Sie RS-232C auf der Seite Schnittstelleneinstellungen.</translation>
    </message>
    <message>
        <source>The configured connection is RS-232C on %1, which is %2 as it has no port map entry.</source>
        <translation>Die eingestellte Verbindung ist RS-232C an %1; das ist %2, da es keinen Eintrag in der Portzuordnung gibt.</translation>
    </message>
    <message>
        <source>The logger is attached by USB as %1, but the configured connection is RS-232C.</source>
        <translation>Der Logger ist per USB als %1 angeschlossen, aber die eingestellte Verbindung ist RS-232C.</translation>
    </message>
    <message>
        <source>To use the USB connection, choose USB on the Communication Port Settings page.</source>
        <translation>Um die USB-Verbindung zu verwenden, wählen Sie USB auf der Seite Schnittstelleneinstellungen.</translation>
    </message>
    <message>
        <source>Port map entry %1 points at %2.</source>
        <translation>Der Eintrag %1 der Portzuordnung verweist auf %2.</translation>
    </message>
    <message>
        <source>Port map entry %1 points at %2, which does not exist.</source>
        <translation>Der Eintrag %1 der Portzuordnung verweist auf %2, das es nicht gibt.</translation>
    </message>
    <message>
        <source>Remove the entry if it is no longer used: rm %1/%2</source>
        <translation>Entfernen Sie den Eintrag, wenn er nicht mehr gebraucht wird: rm %1/%2</translation>
    </message>
    <message>
        <source>%1 is %2.</source>
        <translation>%1 ist %2.</translation>
    </message>
    <message>
        <source>%1 is listed but leads nowhere.</source>
        <translation>%1 ist aufgeführt, führt aber nirgendwohin.</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, no driver bound (the logger).</source>
        <translation>%1 ist ein USB-Gerät %2, ohne gebundenen Treiber (der Logger).</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, no driver bound.</source>
        <translation>%1 ist ein USB-Gerät %2, ohne gebundenen Treiber.</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, driver %3 (the logger).</source>
        <translation>%1 ist ein USB-Gerät %2, Treiber %3 (der Logger).</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, driver %3.</source>
        <translation>%1 ist ein USB-Gerät %2, Treiber %3.</translation>
    </message>
    <message>
        <source>No serial port was found: no port map entries, no /dev/serial/by-id names and no USB serial devices.</source>
        <translation>Es wurde keine serielle Schnittstelle gefunden: keine Einträge in der Portzuordnung, keine Namen unter /dev/serial/by-id und keine seriellen USB-Geräte.</translation>
    </message>
    <message>
        <source>Plug in the logger or the serial adapter.</source>
        <translation>Schließen Sie den Logger oder den seriellen Adapter an.</translation>
    </message>
    <message>
        <source>The port map entry %1 points at %2, which does not exist.</source>
        <translation>Der Eintrag %1 der Portzuordnung verweist auf %2, das es nicht gibt.</translation>
    </message>
    <message>
        <source>Plug the logger in, or remove the entry to find the logger by its USB id: rm %1/USB</source>
        <translation>Schließen Sie den Logger an, oder entfernen Sie den Eintrag, damit der Logger an seiner USB-ID gefunden wird: rm %1/USB</translation>
    </message>
    <message>
        <source>Plug the adapter in, point the entry at the right device (%1), or remove it to use the default port.</source>
        <translation>Schließen Sie den Adapter an, lassen Sie den Eintrag auf das richtige Gerät verweisen (%1), oder entfernen Sie ihn, um den Standardport zu verwenden.</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 gibt es nicht.</translation>
    </message>
    <message>
        <source>Plug the adapter in, or map %1 to the port the logger is on: %2</source>
        <translation>Schließen Sie den Adapter an, oder ordnen Sie %1 dem Port zu, an dem der Logger hängt: %2</translation>
    </message>
    <message>
        <source>%1 cannot be examined.</source>
        <translation>%1 lässt sich nicht untersuchen.</translation>
    </message>
    <message>
        <source>%1 exists (a link to %2): owner %3, group %4, mode %5.</source>
        <translation>%1 ist vorhanden (ein Verweis auf %2): Eigentümer %3, Gruppe %4, Modus %5.</translation>
    </message>
    <message>
        <source>%1 exists: owner %2, group %3, mode %4.</source>
        <translation>%1 ist vorhanden: Eigentümer %2, Gruppe %3, Modus %4.</translation>
    </message>
    <message>
        <source>%1 has no serial port hardware behind it.</source>
        <translation>Hinter %1 steckt keine serielle Schnittstelle.</translation>
    </message>
    <message>
        <source>Choose the port your cable is on, or map %1 to your USB serial adapter: %2</source>
        <translation>Wählen Sie den Port, an dem Ihr Kabel hängt, oder ordnen Sie %1 Ihrem seriellen USB-Adapter zu: %2</translation>
    </message>
    <message>
        <source>You (%1) may open %2 (granted to you by its access list).</source>
        <translation>Sie (%1) dürfen %2 öffnen (durch seine Zugriffsliste gewährt).</translation>
    </message>
    <message>
        <source>You (%1) may open %2 (as root).</source>
        <translation>Sie (%1) dürfen %2 öffnen (als root).</translation>
    </message>
    <message>
        <source>You (%1) may open %2.</source>
        <translation>Sie (%1) dürfen %2 öffnen.</translation>
    </message>
    <message>
        <source> The udev rule %1 is installed: unplug the logger and plug it in again so that it gives you access.</source>
        <translation> Die udev-Regel %1 ist installiert: Ziehen Sie den Logger ab und stecken Sie ihn wieder ein, damit sie Ihnen Zugriff gibt.</translation>
    </message>
    <message>
        <source> Or install the program&apos;s udev rule %1 (it gives the user at the computer access) and plug the logger in again.</source>
        <translation> Oder installieren Sie die udev-Regel %1 des Programms (sie gibt der Person am Computer Zugriff) und stecken Sie den Logger erneut ein.</translation>
    </message>
    <message>
        <source>You (%1) are in group %2, but your login session does not have it yet, so %3 cannot be opened.</source>
        <translation>Sie (%1) sind in der Gruppe %2, aber Ihre Anmeldesitzung hat sie noch nicht, daher lässt sich %3 nicht öffnen.</translation>
    </message>
    <message>
        <source>Log out and in again (or restart the computer); &quot;id&quot; then lists %1.</source>
        <translation>Melden Sie sich ab und wieder an (oder starten Sie den Computer neu); »id« listet dann %1 auf.</translation>
    </message>
    <message>
        <source>You (%1) may not open %2: it is for group %3, and you are not in it.</source>
        <translation>Sie (%1) dürfen %2 nicht öffnen: es ist für die Gruppe %3, und Sie gehören nicht zu ihr.</translation>
    </message>
    <message>
        <source>Join the group with &quot;sudo adduser %1 %2&quot;, then log out and in again.</source>
        <translation>Treten Sie der Gruppe mit »sudo adduser %1 %2« bei und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>You (%1) may not open %2: its mode %3 lets no one but root read and write it (owner %4, group %5).</source>
        <translation>Sie (%1) dürfen %2 nicht öffnen: sein Modus %3 lässt niemanden außer root lesen und schreiben (Eigentümer %4, Gruppe %5).</translation>
    </message>
    <message>
        <source>It is yours: give yourself read and write access with &quot;chmod u+rw %1&quot;.</source>
        <translation>Es gehört Ihnen: Geben Sie sich mit »chmod u+rw %1« Lese- und Schreibzugriff.</translation>
    </message>
    <message>
        <source>Give it back read and write access with &quot;sudo chmod 660 %1&quot;, or unplug the device and plug it in again so that udev sets its mode anew.</source>
        <translation>Geben Sie ihm mit »sudo chmod 660 %1« wieder Lese- und Schreibzugriff, oder ziehen Sie das Gerät ab und stecken Sie es wieder ein, damit udev seinen Modus neu setzt.</translation>
    </message>
    <message>
        <source>You (%1) may not open %2: only its owner %3 may (group %4, mode %5).</source>
        <translation>Sie (%1) dürfen %2 nicht öffnen: das darf nur sein Eigentümer %3 (Gruppe %4, Modus %5).</translation>
    </message>
    <message>
        <source>Have a udev rule give the device to group dialout with mode 0660 (see the setup guide), and join that group.</source>
        <translation>Lassen Sie eine udev-Regel das Gerät der Gruppe dialout mit Modus 0660 geben (siehe die Einrichtungsanleitung), und treten Sie dieser Gruppe bei.</translation>
    </message>
    <message>
        <source>The udev rule %1 is installed: unplug the logger and plug it in again so that it gives you access.</source>
        <translation>Die udev-Regel %1 ist installiert: Ziehen Sie den Logger ab und stecken Sie ihn wieder ein, damit sie Ihnen Zugriff gibt.</translation>
    </message>
    <message>
        <source>Install the program&apos;s udev rule %1 (it gives the user at the computer access) and plug the logger in again.</source>
        <translation>Installieren Sie die udev-Regel %1 des Programms (sie gibt der Person am Computer Zugriff) und stecken Sie den Logger erneut ein.</translation>
    </message>
    <message>
        <source>This program has %1 open itself (a communication is in progress).</source>
        <translation>Dieses Programm hat %1 selbst geöffnet (eine Kommunikation läuft).</translation>
    </message>
    <message>
        <source>%1 is also open in process %2 (%3); the logger answers all the same.</source>
        <translation>%1 ist auch im Prozess %2 (%3) geöffnet; der Logger antwortet trotzdem.</translation>
    </message>
    <message>
        <source>%1 is in use by process %2 (%3).</source>
        <translation>%1 wird vom Prozess %2 (%3) verwendet.</translation>
    </message>
    <message>
        <source>Close that program, or end it with &quot;kill %1&quot;.</source>
        <translation>Schließen Sie dieses Programm, oder beenden Sie es mit »kill %1«.</translation>
    </message>
    <message>
        <source>No process checked has %1 open, but %2 processes of other users could not be checked.</source>
        <translation>Keiner der geprüften Prozesse hat %1 geöffnet, aber %2 Prozesse anderer Benutzer ließen sich nicht prüfen.</translation>
    </message>
    <message>
        <source>Run the check as root (sudo) to see them too.</source>
        <translation>Führen Sie die Prüfung als root (sudo) aus, um auch diese zu sehen.</translation>
    </message>
    <message>
        <source>No other process has %1 open.</source>
        <translation>Kein anderer Prozess hat %1 geöffnet.</translation>
    </message>
    <message>
        <source>ModemManager is running (process %1); the installed udev rule %2 tells it to leave the logger alone.</source>
        <translation>ModemManager läuft (Prozess %1); die installierte udev-Regel %2 weist ihn an, den Logger in Ruhe zu lassen.</translation>
    </message>
    <message>
        <source>ModemManager is running (process %1) and may take the logger&apos;s port for a while after it is plugged in.</source>
        <translation>ModemManager läuft (Prozess %1) und kann den Port des Loggers nach dem Einstecken eine Weile belegen.</translation>
    </message>
    <message>
        <source>Install the program&apos;s udev rule %1 (it tells ModemManager to ignore the logger) and plug the logger in again, or stop the service: &quot;sudo systemctl stop ModemManager&quot;.</source>
        <translation>Installieren Sie die udev-Regel %1 des Programms (sie weist ModemManager an, den Logger zu übergehen) und stecken Sie den Logger erneut ein, oder beenden Sie den Dienst: »sudo systemctl stop ModemManager«.</translation>
    </message>
    <message>
        <source>ModemManager is running (process %1) and may probe serial adapters for a while after they are plugged in.</source>
        <translation>ModemManager läuft (Prozess %1) und kann serielle Adapter nach dem Einstecken eine Weile abfragen.</translation>
    </message>
    <message>
        <source>If the port is busy just after plugging the adapter in, wait a minute or stop the service: &quot;sudo systemctl stop ModemManager&quot;.</source>
        <translation>Ist der Port kurz nach dem Einstecken des Adapters belegt, warten Sie eine Minute oder beenden Sie den Dienst: »sudo systemctl stop ModemManager«.</translation>
    </message>
    <message>
        <source>brltty, the braille display service, is running (process %1); it leaves the logger&apos;s USB port alone but takes some USB serial adapters.</source>
        <translation>brltty, der Dienst für Braillezeilen, läuft (Prozess %1); er lässt den USB-Port des Loggers in Ruhe, belegt aber manche seriellen USB-Adapter.</translation>
    </message>
    <message>
        <source>brltty, the braille display service, is running (process %1) and takes some USB serial adapters, whose port then disappears.</source>
        <translation>brltty, der Dienst für Braillezeilen, läuft (Prozess %1) und belegt manche seriellen USB-Adapter, deren Port dann verschwindet.</translation>
    </message>
    <message>
        <source>If you use no braille display, remove it with &quot;sudo apt remove brltty&quot; and plug the adapter in again.</source>
        <translation>Wenn Sie keine Braillezeile verwenden, entfernen Sie ihn mit »sudo apt remove brltty« und stecken Sie den Adapter erneut ein.</translation>
    </message>
    <message>
        <source>Neither ModemManager nor brltty is running.</source>
        <translation>Weder ModemManager noch brltty läuft.</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>PROBLEM</source>
        <translation>PROBLEM</translation>
    </message>
    <message>
        <source>Fix:</source>
        <translation>Abhilfe:</translation>
    </message>
    <message>
        <source>Connection report</source>
        <translation>Verbindungsbericht</translation>
    </message>
    <message>
        <source>No problem found.</source>
        <translation>Kein Problem gefunden.</translation>
    </message>
    <message>
        <source>1 problem found.</source>
        <translation>1 Problem gefunden.</translation>
    </message>
    <message>
        <source>%1 problems found.</source>
        <translation>%1 Probleme gefunden.</translation>
    </message>
    <message>
        <source>Set up an HXL-30M or HXL-30 data logger, start and stop its recordings and download them.
Without options the program&apos;s window opens; hxl30-cli does the same from a terminal.</source>
        <translation>Einen Datenlogger HXL-30M oder HXL-30 einrichten, seine Aufzeichnungen starten, beenden und herunterladen.
Ohne Optionen öffnet sich das Programmfenster; hxl30-cli tut dasselbe im Terminal.</translation>
    </message>
    <message>
        <source>Write the graph of the files&apos; whole range to OUT.png and exit, without a window or a display.</source>
        <translation>Die Grafik über den ganzen Bereich der Dateien in OUT.png schreiben und beenden, ohne Fenster und ohne Bildschirm.</translation>
    </message>
    <message>
        <source>The same as a PDF.</source>
        <translation>Dasselbe als PDF.</translation>
    </message>
    <message>
        <source>The exported graph&apos;s size in pixels (default 1200x700).</source>
        <translation>Die Größe der exportierten Grafik in Pixeln (Standard 1200x700).</translation>
    </message>
    <message>
        <source>With --export-png or --export-pdf: draw the recording archive&apos;s series ID (see hxl30-cli archive list) instead of files.</source>
        <translation>Mit --export-png oder --export-pdf: die Messreihe mit der Nummer ID aus dem Aufzeichnungsarchiv (siehe hxl30-cli archive list) statt Dateien zeichnen.</translation>
    </message>
    <message>
        <source>The graph viewer for voltage/pulse files (.ovs).</source>
        <translation>Der Grafik-Viewer für Spannungs-/Impulsdateien (.ovs).</translation>
    </message>
    <message>
        <source>Voltage/pulse files (.ovs) to open.</source>
        <translation>Zu öffnende Spannungs-/Impulsdateien (.ovs).</translation>
    </message>
    <message>
        <source>give --export-png or --export-pdf, not both</source>
        <translation>geben Sie --export-png oder --export-pdf an, nicht beides</translation>
    </message>
    <message>
        <source>--size goes with --export-png or --export-pdf</source>
        <translation>--size gehört zu --export-png oder --export-pdf</translation>
    </message>
    <message>
        <source>--series goes with --export-png or --export-pdf</source>
        <translation>--series gehört zu --export-png oder --export-pdf</translation>
    </message>
    <message>
        <source>--series wants a series number, not &quot;%1&quot;</source>
        <translation>--series erwartet die Nummer einer Messreihe, nicht »%1«</translation>
    </message>
    <message>
        <source>give --series or files, not both</source>
        <translation>geben Sie --series oder Dateien an, nicht beides</translation>
    </message>
    <message>
        <source>--size wants WxH, e.g. 1200x700, not &quot;%1&quot;</source>
        <translation>--size erwartet BxH, z. B. 1200x700, nicht »%1«</translation>
    </message>
    <message>
        <source>no voltage/pulse file to export</source>
        <translation>keine Spannungs-/Impulsdatei zum Exportieren</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Mehr erfahren Sie mit »%1 --help«.</translation>
    </message>
    <message>
        <source>Write every event of the files, by time, to OUT.csv and exit, without a window or a display.</source>
        <translation>Jedes Ereignis der Dateien, nach Zeit geordnet, in OUT.csv schreiben und beenden, ohne Fenster und ohne Bildschirm.</translation>
    </message>
    <message>
        <source>In the CSV, the system&apos;s decimal separator, and &quot;;&quot; between fields when that is &quot;,&quot;.</source>
        <translation>In der CSV-Datei das Dezimaltrennzeichen des Systems und &quot;;&quot; zwischen den Feldern, wenn es &quot;,&quot; ist.</translation>
    </message>
    <message>
        <source>The event viewer for event files (.ugd).</source>
        <translation>Der Ereignis-Viewer für Ereignisdateien (.ugd).</translation>
    </message>
    <message>
        <source>Event files (.ugd) to open.</source>
        <translation>Zu öffnende Ereignisdateien (.ugd).</translation>
    </message>
    <message>
        <source>--locale-separators goes with --export-csv</source>
        <translation>--locale-separators gehört zu --export-csv</translation>
    </message>
    <message>
        <source>no event file to export</source>
        <translation>keine Ereignisdatei zum Exportieren</translation>
    </message>
</context>
<context>
    <name>viewer::ArchiveSeriesDialog</name>
    <message>
        <source>Open from Archive</source>
        <translation>Aus dem Archiv öffnen</translation>
    </message>
    <message>
        <source>Recording Archive</source>
        <translation>Aufzeichnungsarchiv</translation>
    </message>
    <message>
        <source>Group or unit</source>
        <translation>Gruppe oder Gerät</translation>
    </message>
    <message>
        <source>Group or unit filter</source>
        <translation>Filter nach Gruppe oder Gerät</translation>
    </message>
    <message>
        <source>&amp;Between</source>
        <translation>&amp;Zwischen</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Messreihe</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Disagreements</source>
        <translation>Abweichungen</translation>
    </message>
    <message>
        <source>Archived series</source>
        <translation>Archivierte Messreihen</translation>
    </message>
    <message>
        <source>Archive status</source>
        <translation>Archivstatus</translation>
    </message>
    <message>
        <source>&amp;Import Files...</source>
        <translation>Dateien &amp;importieren...</translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation>E&amp;xportieren</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Löschen...</translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <source>Working on the archive %1...</source>
        <translation>Arbeite am Archiv %1...</translation>
    </message>
    <message>
        <source>Cancelled: the dialog closes as soon as the archive answers.</source>
        <translation>Abgebrochen: Der Dialog schließt sich, sobald das Archiv antwortet.</translation>
    </message>
    <message>
        <source>%1: %2 series</source>
        <translation>%1: %2 Messreihen</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Import into the Archive</source>
        <translation>In das Archiv importieren</translation>
    </message>
    <message>
        <source>Data files (*.ovs *.ugd);;Voltage and pulse files (*.ovs);;Event files (*.ugd);;All files (*)</source>
        <translation>Datendateien (*.ovs *.ugd);;Spannungs- und Impulsdateien (*.ovs);;Ereignisdateien (*.ugd);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1: series %2%3, %4 new</source>
        <translation>%1: Messreihe %2%3, %4 neu</translation>
    </message>
    <message>
        <source> (new)</source>
        <translation> (neu)</translation>
    </message>
    <message>
        <source>Imported </source>
        <translation>Importiert: </translation>
    </message>
    <message>
        <source>Export Series %1</source>
        <translation>Messreihe %1 exportieren</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Series %1 exported to %2</source>
        <translation>Messreihe %1 nach %2 exportiert</translation>
    </message>
    <message>
        <source>series %1 (%2, %3 %4 from %5 %6)</source>
        <translation>Messreihe %1 (%2, %3 %4 aus %5 %6)</translation>
    </message>
    <message>
        <source>events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>readings</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Delete %1 from the archive %2?
The data files stay; only the archive forgets the series, and this cannot be undone.</source>
        <translation>%1 aus dem Archiv %2 löschen?
Die Datendateien bleiben erhalten; nur das Archiv vergisst die Messreihe. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Deleted %1.</source>
        <translation>%1 gelöscht.</translation>
    </message>
</context>
</TS>
