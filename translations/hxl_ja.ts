<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Program icon</source>
        <translation>プログラムのアイコン</translation>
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
        <translation>サンプル</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>イベント</translation>
    </message>
    <message>
        <source>Samples or Events</source>
        <translation>サンプルまたはイベント</translation>
    </message>
</context>
<context>
    <name>ArchiveSettingsDialog</name>
    <message>
        <source>Archive Settings</source>
        <translation>アーカイブの設定</translation>
    </message>
    <message>
        <source>&amp;Keep every download in the archive</source>
        <translation>すべてのダウンロードをアーカイブに保存する(&amp;K)</translation>
    </message>
    <message>
        <source>Keep every download in the archive</source>
        <translation>すべてのダウンロードをアーカイブに保存する</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>アーカイブの場所</translation>
    </message>
    <message>
        <source>Empty: the archive file on this computer. A lab&apos;s server: postgresql://host/database or service=NAME. Its password stays in ~/.pgpass, the service file or PGPASSWORD, never here.</source>
        <translation>空欄: このコンピューター上のアーカイブファイル。研究室のサーバー: postgresql://host/database または service=NAME。パスワードは ~/.pgpass、サービスファイルまたは PGPASSWORD に置き、ここには入力しません。</translation>
    </message>
    <message>
        <source>&amp;Test Connection</source>
        <translation>接続テスト(&amp;T)</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>接続テスト</translation>
    </message>
    <message>
        <source>Connection test result</source>
        <translation>接続テストの結果</translation>
    </message>
    <message>
        <source>&amp;Location:</source>
        <translation>場所(&amp;L):</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>The archive %1 does not exist yet: the first download creates it.</source>
        <translation>アーカイブ %1 はまだありません。最初のダウンロードで作成されます。</translation>
    </message>
    <message>
        <source>The archive %1 does not exist, and the folder %2 cannot take it.</source>
        <translation>アーカイブ %1 はありません。フォルダー %2 には作成できません。</translation>
    </message>
    <message>
        <source>The archive %1 can be read, but not written: the file or its folder is read-only for you.</source>
        <translation>アーカイブ %1 は読み取れますが、書き込めません。ファイルまたはそのフォルダーは読み取り専用です。</translation>
    </message>
    <message>
        <source>The archive %1 is ready: %2 series.</source>
        <translation>アーカイブ %1 は使用できます: %2 件の系列。</translation>
    </message>
</context>
<context>
    <name>ConnectionDoctorDialog</name>
    <message>
        <source>Connection Troubleshooting</source>
        <translation>接続のトラブルシューティング</translation>
    </message>
    <message>
        <source>Connection report</source>
        <translation>接続レポート</translation>
    </message>
    <message>
        <source>&amp;Run Again</source>
        <translation>再実行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Run Again</source>
        <translation>再実行</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
</context>
<context>
    <name>DownloadDetailDialog</name>
    <message>
        <source>Download Recorded Data Detailed Settings</source>
        <translation>記録データのダウンロードの詳細設定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>DownloadPage</name>
    <message>
        <source>Download Recorded Data</source>
        <translation>記録データのダウンロード</translation>
    </message>
    <message>
        <source>Downloading Range</source>
        <translation>ダウンロード範囲</translation>
    </message>
    <message>
        <source>&amp;All Data</source>
        <translation>すべてのデータ(&amp;A)</translation>
    </message>
    <message>
        <source>Se&amp;lect Download</source>
        <translation>範囲を指定(&amp;L)</translation>
    </message>
    <message>
        <source>Number of hours or days</source>
        <translation>時間数または日数</translation>
    </message>
    <message>
        <source>Unit of the number</source>
        <translation>数値の単位</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>before</source>
        <translation>前まで</translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation>ダウンロード(&amp;D)</translation>
    </message>
    <message>
        <source>Ca&amp;ncel Downloading</source>
        <translation>ダウンロード中止(&amp;N)</translation>
    </message>
    <message>
        <source>D&amp;etailed Settings</source>
        <translation>詳細設定(&amp;E)</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>ヘルプ(&amp;P)</translation>
    </message>
    <message>
        <source>Downloading Status</source>
        <translation>ダウンロードの状況</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>ダウンロードの進行状況</translation>
    </message>
    <message>
        <source>Pulse total label</source>
        <translation>パルス合計のラベル</translation>
    </message>
    <message>
        <source>Total Number of Pulses</source>
        <translation>パルスの総数</translation>
    </message>
    <message>
        <source>Data count</source>
        <translation>データ数</translation>
    </message>
    <message>
        <source>%1 / %2 Data</source>
        <translation>%1 / %2 データ</translation>
    </message>
</context>
<context>
    <name>EventWindow</name>
    <message>
        <source>Kind &amp;1</source>
        <translation>種類 1(&amp;1)</translation>
    </message>
    <message>
        <source>Kind &amp;2</source>
        <translation>種類 2(&amp;2)</translation>
    </message>
    <message>
        <source>Kind &amp;3</source>
        <translation>種類 3(&amp;3)</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>なし(&amp;N)</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The window closes when the download has ended.
Press &quot;Cancel Downloading&quot; to end the download now.</source>
        <translation>ダウンロードが終わるとウィンドウが閉じます。
今すぐ終了するには「ダウンロードを中止」を押してください。</translation>
    </message>
</context>
<context>
    <name>MoistureProbeDialog</name>
    <message>
        <source>Moisture Probe Settings</source>
        <translation>水分プローブの設定</translation>
    </message>
    <message>
        <source>Probe Settings</source>
        <translation>プローブの設定</translation>
    </message>
    <message>
        <source>EC-10 Default Values</source>
        <translation>EC-10 の既定値</translation>
    </message>
    <message>
        <source>EC-20 Default Values</source>
        <translation>EC-20 の既定値</translation>
    </message>
    <message>
        <source>Calculation Equation</source>
        <translation>計算式</translation>
    </message>
    <message>
        <source>Get Settings</source>
        <translation>設定読込</translation>
    </message>
    <message>
        <source>Send Settings</source>
        <translation>設定を送信</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Moisture Adjustment</source>
        <translation>水分の補正</translation>
    </message>
    <message>
        <source>Make Adjustments</source>
        <translation>補正する</translation>
    </message>
    <message>
        <source>1-Point Adjustment</source>
        <translation>1 点補正</translation>
    </message>
    <message>
        <source>2-Point Adjustment</source>
        <translation>2 点補正</translation>
    </message>
    <message>
        <source>Current Reading</source>
        <translation>現在の測定値</translation>
    </message>
    <message>
        <source>Post-adjusted Reading</source>
        <translation>補正後の測定値</translation>
    </message>
    <message>
        <source>Point 1 current reading</source>
        <translation>点 1 の現在の測定値</translation>
    </message>
    <message>
        <source>Point 1 post-adjusted reading</source>
        <translation>点 1 の補正後の測定値</translation>
    </message>
    <message>
        <source>Point 2 current reading</source>
        <translation>点 2 の現在の測定値</translation>
    </message>
    <message>
        <source>Point 2 post-adjusted reading</source>
        <translation>点 2 の補正後の測定値</translation>
    </message>
    <message>
        <source>Use Adjustment in Equation</source>
        <translation>補正を計算式に反映</translation>
    </message>
</context>
<context>
    <name>PageSheet</name>
    <message>
        <source>Pages</source>
        <translation>ページ</translation>
    </message>
</context>
<context>
    <name>PortSettingsPage</name>
    <message>
        <source>Communication Port Settings</source>
        <translation>通信ポートの設定</translation>
    </message>
    <message>
        <source>Detection Results :</source>
        <translation>検出結果 :</translation>
    </message>
    <message>
        <source>Detection Results</source>
        <translation>検出結果</translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation>自動検出</translation>
    </message>
    <message>
        <source>Set USB Port for All Types</source>
        <translation>すべての機種に USB ポートを設定</translation>
    </message>
    <message>
        <source>Current Communication Method</source>
        <translation>現在の通信方法</translation>
    </message>
    <message>
        <source>Possible COM Ports</source>
        <translation>使用可能な COM ポート</translation>
    </message>
    <message>
        <source>Use COM Port 9 or above</source>
        <translation>COM9 以上のポートを使う</translation>
    </message>
    <message>
        <source>Com Port No.</source>
        <translation>COM ポート番号</translation>
    </message>
    <message>
        <source>Set Common COM Port for All Types</source>
        <translation>すべての機種に共通の COM ポートを設定</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Select BaudRate</source>
        <translation>ボーレートの選択</translation>
    </message>
</context>
<context>
    <name>RecordingDetailDialog</name>
    <message>
        <source>Detailed Settings</source>
        <translation>詳細設定</translation>
    </message>
    <message>
        <source>Start Wireless Communication</source>
        <translation>無線通信による開始</translation>
    </message>
    <message>
        <source>Forbid</source>
        <translation>禁止</translation>
    </message>
    <message>
        <source>Permit</source>
        <translation>許可</translation>
    </message>
    <message>
        <source>Upper and Lower Limits</source>
        <translation>上限と下限</translation>
    </message>
    <message>
        <source>Set Limits</source>
        <translation>上下限を設定</translation>
    </message>
    <message>
        <source>Upper Limits :</source>
        <translation>上限 :</translation>
    </message>
    <message>
        <source>Upper Limits</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>Upper limit unit</source>
        <translation>上限の単位</translation>
    </message>
    <message>
        <source>Lower Limits :</source>
        <translation>下限 :</translation>
    </message>
    <message>
        <source>Lower Limits</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>Lower limit unit</source>
        <translation>下限の単位</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>RecordingPage</name>
    <message>
        <source>Start Recording</source>
        <translation>記録開始</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>登録内容</translation>
    </message>
    <message>
        <source>GroupName :</source>
        <translation>グループ名 :</translation>
    </message>
    <message>
        <source>Unit Name :</source>
        <translation>子機名 :</translation>
    </message>
    <message>
        <source>*Registration Contents is only displayed
after pressing &quot;Get Settings&quot;.</source>
        <translation>※登録内容は「設定読込」を
押した後にのみ表示されます。</translation>
    </message>
    <message>
        <source>GroupName</source>
        <translation>グループ名</translation>
    </message>
    <message>
        <source>Unit Name</source>
        <translation>子機名</translation>
    </message>
    <message>
        <source>Start &amp;Recording</source>
        <translation>記録開始(&amp;R)</translation>
    </message>
    <message>
        <source>Ge&amp;t Settings</source>
        <translation>設定読込(&amp;T)</translation>
    </message>
    <message>
        <source>Sto&amp;p Recording</source>
        <translation>記録停止(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Detailed Settings</source>
        <translation>詳細設定(&amp;D)</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>ヘルプ(&amp;L)</translation>
    </message>
    <message>
        <source>Recording Start Date/Time</source>
        <translation>記録開始日時</translation>
    </message>
    <message>
        <source>Progr&amp;ammed Start</source>
        <translation>予約開始(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Immediate Start</source>
        <translation>即時開始(&amp;I)</translation>
    </message>
    <message>
        <source>Date order</source>
        <translation>日付の順序</translation>
    </message>
    <message>
        <source>Recording Mode</source>
        <translation>記録モード</translation>
    </message>
    <message>
        <source>&amp;One Time</source>
        <translation>ワンタイム(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Endless</source>
        <translation>エンドレス(&amp;E)</translation>
    </message>
    <message>
        <source>Recording Interval</source>
        <translation>記録間隔</translation>
    </message>
    <message>
        <source>Measuring Mode</source>
        <translation>測定モード</translation>
    </message>
    <message>
        <source>Cha&amp;nge</source>
        <translation>変更(&amp;N)</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>電圧</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>パルス</translation>
    </message>
    <message>
        <source>Preheat Time</source>
        <translation>予熱時間</translation>
    </message>
    <message>
        <source>Battery Life</source>
        <translation>電池寿命</translation>
    </message>
</context>
<context>
    <name>ScheduledDownloadsDialog</name>
    <message>
        <source>Scheduled Downloads</source>
        <translation>スケジュールダウンロード</translation>
    </message>
    <message>
        <source>Schedule state</source>
        <translation>スケジュールの状態</translation>
    </message>
    <message>
        <source>&amp;Download the loggers every day at</source>
        <translation>毎日ロガーをダウンロードする時刻(&amp;D)</translation>
    </message>
    <message>
        <source>Download the loggers every day</source>
        <translation>毎日ロガーをダウンロードする</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Loggers read</source>
        <translation>読み取るロガー</translation>
    </message>
    <message>
        <source>Result of Apply</source>
        <translation>適用の結果</translation>
    </message>
    <message>
        <source>What the commands do</source>
        <translation>コマンドの内容</translation>
    </message>
    <message>
        <source>Commands to run</source>
        <translation>実行するコマンド</translation>
    </message>
    <message>
        <source>Last collections</source>
        <translation>最近の収集</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>New readings</source>
        <translation>新しい測定値</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>ロガー</translation>
    </message>
    <message>
        <source>No collection has run yet.</source>
        <translation>まだ収集は実行されていません。</translation>
    </message>
    <message>
        <source>Loggers read:</source>
        <translation>読み取るロガー:</translation>
    </message>
    <message>
        <source>&amp;Last collections:</source>
        <translation>最近の収集(&amp;L):</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>更新(&amp;R)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>適用(&amp;A)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>To switch it on in a desktop session, run:</source>
        <translation>デスクトップセッションで有効にするには次を実行します:</translation>
    </message>
    <message>
        <source>To switch it off in a desktop session, run:</source>
        <translation>デスクトップセッションで無効にするには次を実行します:</translation>
    </message>
</context>
<context>
    <name>StartCheckDialog</name>
    <message>
        <source>Check Recording Start</source>
        <translation>記録開始の確認</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>VoltageAdjustDialog</name>
    <message>
        <source>Voltage Adjustment</source>
        <translation>電圧の補正</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>補正</translation>
    </message>
    <message>
        <source>1-Point Adjustment</source>
        <translation>1 点補正</translation>
    </message>
    <message>
        <source>2-Point Adjustment</source>
        <translation>2 点補正</translation>
    </message>
    <message>
        <source>Current Reading</source>
        <translation>現在の測定値</translation>
    </message>
    <message>
        <source>Post-adjusted Reading</source>
        <translation>補正後の測定値</translation>
    </message>
    <message>
        <source>Current Reading, point 1</source>
        <translation>現在の測定値、点 1</translation>
    </message>
    <message>
        <source>Post-adjusted Reading, point 1</source>
        <translation>補正後の測定値、点 1</translation>
    </message>
    <message>
        <source>Current Reading, point 2</source>
        <translation>現在の測定値、点 2</translation>
    </message>
    <message>
        <source>Post-adjusted Reading, point 2</source>
        <translation>補正後の測定値、点 2</translation>
    </message>
    <message>
        <source>Initialize</source>
        <translation>初期化</translation>
    </message>
    <message>
        <source>Send Settings</source>
        <translation>設定を送信</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>chartdesk::ChartWindow</name>
    <message>
        <source>Graph</source>
        <translation>グラフ</translation>
    </message>
    <message>
        <source>Press F6 for the table of the visible values</source>
        <translation>F6 キーで表示中の値の表を開きます</translation>
    </message>
    <message>
        <source>No file is open.

Open a voltage/pulse file (.ovs) with File &gt; Open (Ctrl+O),
or drop one here.</source>
        <translation>ファイルが開かれていません。

[ファイル] &gt; [開く] (Ctrl+O) で電圧/パルスファイル (.ovs) を開くか、
ここにドロップしてください。</translation>
    </message>
    <message>
        <source>No file open</source>
        <translation>ファイルが開かれていません</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>曲線</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲線</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>単位</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Cursor</source>
        <translation>カーソル</translation>
    </message>
    <message>
        <source>Excursions</source>
        <translation>逸脱</translation>
    </message>
    <message>
        <source>Time outside</source>
        <translation>範囲外の時間</translation>
    </message>
    <message>
        <source>Cursor time</source>
        <translation>カーソルの時刻</translation>
    </message>
    <message>
        <source>Visible range</source>
        <translation>表示範囲</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近使ったファイル(&amp;R)</translation>
    </message>
    <message>
        <source>Open from &amp;Archive...</source>
        <translation>アーカイブから開く(&amp;A)...</translation>
    </message>
    <message>
        <source>Export Visible Range as &amp;CSV...</source>
        <translation>表示範囲を CSV でエクスポート(&amp;C)...</translation>
    </message>
    <message>
        <source>Export Visible Range as &amp;XLSX...</source>
        <translation>表示範囲を XLSX でエクスポート(&amp;X)...</translation>
    </message>
    <message>
        <source>CSV with the System&apos;s &amp;Separators</source>
        <translation>システムの区切り文字で CSV を書く(&amp;S)</translation>
    </message>
    <message>
        <source>Export Graph as P&amp;NG...</source>
        <translation>グラフを PNG でエクスポート(&amp;N)...</translation>
    </message>
    <message>
        <source>Export Graph as P&amp;DF...</source>
        <translation>グラフを PDF でエクスポート(&amp;D)...</translation>
    </message>
    <message>
        <source>&amp;Report...</source>
        <translation>レポート(&amp;R)...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>印刷(&amp;P)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>拡大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>縮小(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Whole Range</source>
        <translation>全範囲(&amp;W)</translation>
    </message>
    <message>
        <source>Value &amp;Table</source>
        <translation>値の表(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Curve</source>
        <translation>曲線(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Show or Hide</source>
        <translation>表示/非表示(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Colour...</source>
        <translation>色(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>These files could not be opened:
</source>
        <translation>次のファイルを開けませんでした:
</translation>
    </message>
    <message>
        <source>%1 files - %2</source>
        <translation>%1 ファイル - %2</translation>
    </message>
    <message>
        <source>Cursor: </source>
        <translation>カーソル: </translation>
    </message>
    <message>
        <source> (</source>
        <translation> (</translation>
    </message>
    <message>
        <source>Export Visible Range</source>
        <translation>表示範囲のエクスポート</translation>
    </message>
    <message>
        <source>Workbook (*.xlsx)</source>
        <translation>ブック (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Visible values</source>
        <translation>表示中の値</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>レポート</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Voltage/pulse files (*.ovs *.OVS)</source>
        <translation>電圧/パルスファイル (*.ovs *.OVS)</translation>
    </message>
    <message>
        <source>Export Graph</source>
        <translation>グラフのエクスポート</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>Cannot write </source>
        <translation>書き込めません: </translation>
    </message>
    <message>
        <source>Curve Colour</source>
        <translation>曲線の色</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>現地時刻</translation>
    </message>
    <message>
        <source>Local time (%1)</source>
        <translation>現地時刻 (%1)</translation>
    </message>
</context>
<context>
    <name>collect</name>
    <message>
        <source>systemctl is not installed on this computer: the scheduled download needs systemd.</source>
        <translation>このコンピューターには systemctl がインストールされていません。スケジュールダウンロードには systemd が必要です。</translation>
    </message>
    <message>
        <source>No systemd of your own runs in this session (systemctl --user says: %1), so the schedule cannot be switched from here.</source>
        <translation>このセッションではユーザーの systemd が動作していないため (systemctl --user の応答: %1)、ここからはスケジュールを切り替えられません。</translation>
    </message>
    <message>
        <source>The schedule could not be saved. </source>
        <translation>スケジュールを保存できませんでした。</translation>
    </message>
    <message>
        <source> The time of day is saved in %1. In a desktop session, run:</source>
        <translation> 時刻は %1 に保存されました。デスクトップセッションで次を実行してください:</translation>
    </message>
    <message>
        <source>systemctl --user %1 failed: %2. Run by hand:</source>
        <translation>systemctl --user %1 が失敗しました: %2。手動で実行してください:</translation>
    </message>
    <message>
        <source>The scheduled download is on: every day at %1.</source>
        <translation>スケジュールダウンロードは有効です: 毎日 %1。</translation>
    </message>
    <message>
        <source>The scheduled download is off.</source>
        <translation>スケジュールダウンロードは無効です。</translation>
    </message>
    <message>
        <source>The scheduled download is not installed: %1 is in none of the user unit folders (the package puts it in /usr/lib/systemd/user).</source>
        <translation>スケジュールダウンロードはインストールされていません: %1 がどのユーザーユニットのフォルダーにもありません (パッケージは /usr/lib/systemd/user に置きます)。</translation>
    </message>
    <message>
        <source>every day at %1</source>
        <translation>毎日 %1</translation>
    </message>
    <message>
        <source>with no time set</source>
        <translation>時刻の設定なし</translation>
    </message>
    <message>
        <source>on the calendar &quot;%1&quot;, set by hand</source>
        <translation>手動で設定されたカレンダー「%1」</translation>
    </message>
    <message>
        <source>Whether the scheduled download is on cannot be told; it is set to run %1.</source>
        <translation>スケジュールダウンロードが有効かどうかはわかりません。実行の設定: %1。</translation>
    </message>
    <message>
        <source>The scheduled download is on: %1.</source>
        <translation>スケジュールダウンロードは有効です: %1。</translation>
    </message>
    <message>
        <source>The scheduled download is off; it is set to run %1.</source>
        <translation>スケジュールダウンロードは無効です。実行の設定: %1。</translation>
    </message>
    <message>
        <source> The timer is not running now: Apply starts it.</source>
        <translation> タイマーは現在動作していません。「適用」で開始します。</translation>
    </message>
    <message>
        <source>%1 (named on the command line of %2).</source>
        <translation>%1 (%2 のコマンドラインで指定)。</translation>
    </message>
    <message>
        <source>The USB logger (the stored connection).</source>
        <translation>USB のロガー (保存された接続)。</translation>
    </message>
    <message>
        <source>The logger on COM%1 at %2 bit/s (the stored connection).</source>
        <translation>COM%1、%2 bit/s のロガー (保存された接続)。</translation>
    </message>
    <message>
        <source>The stored connection, which is damaged: set it again on the Communication Port Settings page.</source>
        <translation>保存された接続ですが、壊れています。[通信ポートの設定] ページでもう一度設定してください。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>フォルダー %1 を作成できません。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>systemctl --user did not answer within %1 s</source>
        <translation>systemctl --user が %1 秒以内に応答しませんでした</translation>
    </message>
    <message>
        <source>systemctl is not installed</source>
        <translation>systemctl がインストールされていません</translation>
    </message>
    <message>
        <source>systemctl cannot be started: %1</source>
        <translation>systemctl を起動できません: %1</translation>
    </message>
    <message>
        <source>systemctl did not answer within %1 s</source>
        <translation>systemctl が %1 秒以内に応答しませんでした</translation>
    </message>
    <message>
        <source>systemctl ended with status %1</source>
        <translation>systemctl はステータス %1 で終了しました</translation>
    </message>
</context>
<context>
    <name>eventlens::EventModel</name>
    <message>
        <source>Local Time</source>
        <translation>現地時刻</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
</context>
<context>
    <name>eventlens::EventWindow</name>
    <message>
        <source>Events</source>
        <translation>イベント</translation>
    </message>
    <message>
        <source>Timeline of event counts</source>
        <translation>イベント数のタイムライン</translation>
    </message>
    <message>
        <source>Events shown</source>
        <translation>表示中のイベント</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近使ったファイル(&amp;R)</translation>
    </message>
    <message>
        <source>Open from &amp;Archive...</source>
        <translation>アーカイブから開く(&amp;A)...</translation>
    </message>
    <message>
        <source>Name Event &amp;Kinds...</source>
        <translation>イベントの種類に名前を付ける(&amp;K)...</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV のエクスポート(&amp;E)...</translation>
    </message>
    <message>
        <source>Export &amp;XLSX...</source>
        <translation>XLSX のエクスポート(&amp;X)...</translation>
    </message>
    <message>
        <source>CSV with the System&apos;s &amp;Separators</source>
        <translation>システムの区切り文字で CSV を書く(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Close All</source>
        <translation>すべて閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About EventLens</source>
        <translation>EventLens について(&amp;A)</translation>
    </message>
    <message>
        <source>About EventLens</source>
        <translation>EventLens について</translation>
    </message>
    <message>
        <source>EventLens shows the event files (.ugd) saved after a download.</source>
        <translation>EventLens はダウンロード後に保存されたイベントファイル (.ugd) を表示します。</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>表示:</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>表示: </translation>
    </message>
    <message>
        <source>&amp;Limit to</source>
        <translation>期間を限定(&amp;L)</translation>
    </message>
    <message>
        <source>Limit to a time range</source>
        <translation>期間を限定する</translation>
    </message>
    <message>
        <source>Fr&amp;om:</source>
        <translation>開始(&amp;O):</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>終了(&amp;T):</translation>
    </message>
    <message>
        <source>From</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>To</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Per minute</source>
        <translation>分ごと</translation>
    </message>
    <message>
        <source>Per hour</source>
        <translation>時間ごと</translation>
    </message>
    <message>
        <source>Per day</source>
        <translation>日ごと</translation>
    </message>
    <message>
        <source>Timeline bars</source>
        <translation>タイムラインの棒</translation>
    </message>
    <message>
        <source>Ti&amp;meline:</source>
        <translation>タイムライン(&amp;M):</translation>
    </message>
    <message>
        <source>This file could not be opened as an event file:
</source>
        <translation>このファイルはイベントファイルとして開けませんでした:
</translation>
    </message>
    <message>
        <source>These files could not be opened as event files:
</source>
        <translation>次のファイルはイベントファイルとして開けませんでした:
</translation>
    </message>
    <message>
        <source>The events of %1 are also in %2, which is open: the list shows each of them twice. Close All and open one of them to see each event once.</source>
        <translation>%1 のイベントは開いている %2 にも含まれているため、一覧には各イベントが 2 回表示されます。各イベントを 1 回だけ表示するには、すべて閉じてからどちらか一方を開いてください。</translation>
    </message>
    <message>
        <source>Export XLSX</source>
        <translation>XLSX のエクスポート</translation>
    </message>
    <message>
        <source>Workbook (*.xlsx)</source>
        <translation>ブック (*.xlsx)</translation>
    </message>
    <message>
        <source>Open Event Files</source>
        <translation>イベントファイルを開く</translation>
    </message>
    <message>
        <source>Event files (*.ugd);;All files (*)</source>
        <translation>イベントファイル (*.ugd);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV のエクスポート</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <source>%1 files - %2</source>
        <translation>%1 ファイル - %2</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(なし)</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>一覧を消去(&amp;C)</translation>
    </message>
    <message>
        <source>%1 of %2 events, %3</source>
        <translation>%2 件中 %1 件のイベント、%3</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 ファイル</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 ファイル</translation>
    </message>
    <message>
        <source> - too long a span for the timeline</source>
        <translation> - タイムラインには長すぎる期間です</translation>
    </message>
</context>
<context>
    <name>eventlens::KindNamesDialog</name>
    <message>
        <source>Name Event Kinds</source>
        <translation>イベントの種類に名前を付ける</translation>
    </message>
    <message>
        <source>Logger</source>
        <translation>ロガー</translation>
    </message>
    <message>
        <source>&amp;Logger:</source>
        <translation>ロガー(&amp;L):</translation>
    </message>
    <message>
        <source>Kind %1</source>
        <translation>種類 %1</translation>
    </message>
    <message>
        <source>Name of kind %1</source>
        <translation>種類 %1 の名前</translation>
    </message>
    <message>
        <source>Kind &amp;%1:</source>
        <translation>種類 %1(&amp;%1):</translation>
    </message>
    <message>
        <source>The names show in the table, the kind boxes and the CSV export of this logger&apos;s files. An empty name shows the kind&apos;s number.</source>
        <translation>名前は、このロガーのファイルの表、種類のチェックボックス、CSV エクスポートに表示されます。名前が空の場合は種類の番号が表示されます。</translation>
    </message>
</context>
<context>
    <name>eventlens::TimelineView</name>
    <message>
        <source>No events to show</source>
        <translation>表示するイベントはありません</translation>
    </message>
</context>
<context>
    <name>hxl</name>
    <message>
        <source>No web browser could be started for the help page
%1</source>
        <translation>ヘルプページを開く Web ブラウザーを起動できませんでした
%1</translation>
    </message>
    <message>
        <source>The help was not found. It was looked for in:
%1</source>
        <translation>ヘルプが見つかりませんでした。次の場所を探しました:
%1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Before making adjustments, either get settings or send the initial settings. </source>
        <translation>補正の前に、設定を読み込むか初期設定を送信してください。</translation>
    </message>
    <message>
        <source>Before sending the settings, either get settings or send the initial settings.</source>
        <translation>設定を送信する前に、設定を読み込むか初期設定を送信してください。</translation>
    </message>
    <message>
        <source>Please enter a number.</source>
        <translation>数値を入力してください。</translation>
    </message>
    <message>
        <source> 1 sec.</source>
        <translation> 1 秒</translation>
    </message>
    <message>
        <source> 2 sec.</source>
        <translation> 2 秒</translation>
    </message>
    <message>
        <source> 5 sec.</source>
        <translation> 5 秒</translation>
    </message>
    <message>
        <source>10 sec.</source>
        <translation>10 秒</translation>
    </message>
    <message>
        <source>15 sec.</source>
        <translation>15 秒</translation>
    </message>
    <message>
        <source>20 sec.</source>
        <translation>20 秒</translation>
    </message>
    <message>
        <source>30 sec.</source>
        <translation>30 秒</translation>
    </message>
    <message>
        <source> 1 min.</source>
        <translation> 1 分</translation>
    </message>
    <message>
        <source> 2 min.</source>
        <translation> 2 分</translation>
    </message>
    <message>
        <source> 5 min.</source>
        <translation> 5 分</translation>
    </message>
    <message>
        <source>10 min.</source>
        <translation>10 分</translation>
    </message>
    <message>
        <source>15 min.</source>
        <translation>15 分</translation>
    </message>
    <message>
        <source>20 min.</source>
        <translation>20 分</translation>
    </message>
    <message>
        <source>30 min.</source>
        <translation>30 分</translation>
    </message>
    <message>
        <source>60 min.</source>
        <translation>60 分</translation>
    </message>
    <message>
        <source>50 msec.</source>
        <translation>50 ミリ秒</translation>
    </message>
    <message>
        <source>1 sec.</source>
        <translation>1 秒</translation>
    </message>
    <message>
        <source>2 sec.</source>
        <translation>2 秒</translation>
    </message>
    <message>
        <source>3 sec.</source>
        <translation>3 秒</translation>
    </message>
    <message>
        <source>5 sec.</source>
        <translation>5 秒</translation>
    </message>
    <message>
        <source>50 sec.</source>
        <translation>50 秒</translation>
    </message>
    <message>
        <source>100 sec.</source>
        <translation>100 秒</translation>
    </message>
    <message>
        <source>200 sec.</source>
        <translation>200 秒</translation>
    </message>
    <message>
        <source>deactivate</source>
        <translation>使用しない</translation>
    </message>
    <message>
        <source>HXL-30M is not connected.</source>
        <translation>HXL-30M が接続されていません。</translation>
    </message>
    <message>
        <source>Found HXL-30M Unit.</source>
        <translation>HXL-30M が見つかりました。</translation>
    </message>
    <message>
        <source>Set to USB Communication?</source>
        <translation>USB 通信に設定しますか?</translation>
    </message>
    <message>
        <source>Invalid setting: Enter again</source>
        <translation>設定が正しくありません: もう一度入力してください</translation>
    </message>
    <message>
        <source>Warning!

By starting a new recording session,
all currently recorded data will be erased.</source>
        <translation>警告!

新しい記録を開始すると、
現在記録されているデータはすべて消去されます。</translation>
    </message>
    <message>
        <source>Open &amp;Multi-scale Graph...</source>
        <translation>マルチスケールグラフを開く(&amp;M)...</translation>
    </message>
    <message>
        <source>Open &amp;Event Vewer...</source>
        <translation>イベントビューアーを開く(&amp;E)...</translation>
    </message>
    <message>
        <source>Q&amp;uit</source>
        <translation>終了(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Remote Unit Registration...</source>
        <translation>子機の登録(&amp;R)...</translation>
    </message>
    <message>
        <source>&amp;Download Recorded Data</source>
        <translation>記録データのダウンロード(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Start Recording</source>
        <translation>記録開始(&amp;S)</translation>
    </message>
    <message>
        <source>Commnunication &amp;Port Settings</source>
        <translation>通信ポートの設定(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Adjustment Settings (Voltage)...</source>
        <translation>補正の設定 (電圧)(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Moisture Probe Settings...</source>
        <translation>水分プローブの設定(&amp;M)...</translation>
    </message>
    <message>
        <source>A&amp;rchive Settings...</source>
        <translation>アーカイブの設定(&amp;R)...</translation>
    </message>
    <message>
        <source>Scheduled &amp;Downloads...</source>
        <translation>スケジュールダウンロード(&amp;D)...</translation>
    </message>
    <message>
        <source>Recording Arc&amp;hive...</source>
        <translation>記録アーカイブ(&amp;H)...</translation>
    </message>
    <message>
        <source>Search by &amp;Topic...</source>
        <translation>トピックの検索(&amp;T)...</translation>
    </message>
    <message>
        <source>Connection &amp;Troubleshooting...</source>
        <translation>接続のトラブルシューティング(&amp;T)...</translation>
    </message>
    <message>
        <source>HXL-30M &amp;Version Info...</source>
        <translation>HXL-30M のバージョン情報(&amp;V)...</translation>
    </message>
    <message>
        <source>&amp;Graph</source>
        <translation>グラフ(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Communication</source>
        <translation>通信(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>設定(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>The graph program %1 could not be started: %2</source>
        <translation>グラフプログラム %1 を起動できませんでした: %2</translation>
    </message>
    <message>
        <source>The graph program did not finish drawing series %1 within %2 s.</source>
        <translation>グラフプログラムは系列 %1 の描画を %2 秒以内に終えませんでした。</translation>
    </message>
    <message>
        <source>The graph program could not draw series %1 (status %2).</source>
        <translation>グラフプログラムは系列 %1 を描画できませんでした (ステータス %2)。</translation>
    </message>
    <message>
        <source>After downloading, automatically show graph.</source>
        <translation>ダウンロード後、自動的にグラフを表示する。</translation>
    </message>
    <message>
        <source>After downloading, specify file in which to save data.</source>
        <translation>ダウンロード後、データを保存するファイルを指定する。</translation>
    </message>
    <message>
        <source>After downloading,
 specify file name and automatically show graph.</source>
        <translation>ダウンロード後、ファイル名を指定し、
 自動的にグラフを表示する。</translation>
    </message>
    <message>
        <source>Do not show this message
the next time a recording session is started.</source>
        <translation>次回の記録開始時には
このメッセージを表示しない。</translation>
    </message>
    <message>
        <source>Restrict permmision to start recording or make changes by wireless communication.</source>
        <translation>無線通信による記録開始や設定変更の許可を制限します。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>No COM port can be used.
Connect the logger, or choose a port of COM9 or above, then press Set again.</source>
        <translation>使用できる COM ポートがありません。
ロガーを接続するか COM9 以上のポートを選び、もう一度「設定」を押してください。</translation>
    </message>
    <message>
        <source>Communicate via USB</source>
        <translation>USB で通信</translation>
    </message>
    <message>
        <source>Communicate via RS-232C</source>
        <translation>RS-232C で通信</translation>
    </message>
    <message>
        <source>Please enter an integer.</source>
        <translation>整数を入力してください。</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>グループ名</translation>
    </message>
    <message>
        <source>Remote Unit Name</source>
        <translation>子機名</translation>
    </message>
    <message>
        <source>Starting Method :</source>
        <translation>開始方法 :</translation>
    </message>
    <message>
        <source>Rec. Mode</source>
        <translation>記録モード</translation>
    </message>
    <message>
        <source>Start Date/Time</source>
        <translation>開始日時</translation>
    </message>
    <message>
        <source>Rec. Interval</source>
        <translation>記録間隔</translation>
    </message>
    <message>
        <source>Measuring Mode</source>
        <translation>測定モード</translation>
    </message>
    <message>
        <source>Battery Life</source>
        <translation>電池寿命</translation>
    </message>
    <message>
        <source>Total Number of Pulses</source>
        <translation>パルスの総数</translation>
    </message>
    <message>
        <source>Start year</source>
        <translation>開始年</translation>
    </message>
    <message>
        <source>Start month</source>
        <translation>開始月</translation>
    </message>
    <message>
        <source>Start day</source>
        <translation>開始日</translation>
    </message>
    <message>
        <source>Start hour</source>
        <translation>開始時</translation>
    </message>
    <message>
        <source>Start minute</source>
        <translation>開始分</translation>
    </message>
    <message>
        <source>Start second</source>
        <translation>開始秒</translation>
    </message>
    <message>
        <source>Present Date/Time</source>
        <translation>現在の日時</translation>
    </message>
    <message>
        <source>Est. Finish Date/Time</source>
        <translation>終了予定日時</translation>
    </message>
    <message>
        <source>instantaneo&amp;us value</source>
        <translation>瞬時値(&amp;U)</translation>
    </message>
    <message>
        <source>a&amp;verage value</source>
        <translation>平均値(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;moisture</source>
        <translation>水分(&amp;M)</translation>
    </message>
    <message>
        <source>R&amp;ising</source>
        <translation>立上り(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Falling</source>
        <translation>立下り(&amp;F)</translation>
    </message>
    <message>
        <source>E&amp;vent</source>
        <translation>イベント(&amp;V)</translation>
    </message>
    <message>
        <source>Before carrying out a moisture recording session,<byte value="xd"/>
 set up [Moisture Probe Settings] in the [Settings] Menu.</source>
        <translation>水分の記録を行う前に、<byte value="xd"/>
 [設定] メニューの [水分プローブの設定] を行ってください。</translation>
    </message>
    <message>
        <source>HXL-30M Version Info</source>
        <translation>HXL-30M のバージョン情報</translation>
    </message>
    <message>
        <source>Communication successfully completed.</source>
        <translation>通信は正常に完了しました。</translation>
    </message>
    <message>
        <source>Error in receiving new setting values.</source>
        <translation>新しい設定値の受信中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>The logger may have taken the new settings all the same: check with Get Settings.</source>
        <translation>ロガーはそれでも新しい設定を受け付けた可能性があります:「設定読込」で確認してください。</translation>
    </message>
    <message>
        <source>The logger may have taken the new adjustment all the same: check its readings before you send again.</source>
        <translation>ロガーはそれでも新しい補正を受け付けた可能性があります: もう一度送信する前に測定値を確認してください。</translation>
    </message>
    <message>
        <source>The input value is incorrect and adjustment cannot ocur.</source>
        <translation>入力値が正しくないため、補正できません。</translation>
    </message>
    <message>
        <source>The slope is 0.0.</source>
        <translation>傾きが 0.0 です。</translation>
    </message>
    <message>
        <source>The slope cannot be sent: it must be between 0.0000 and 6.5535.</source>
        <translation>傾きを送信できません: 0.0000 から 6.5535 の間でなければなりません。</translation>
    </message>
    <message>
        <source>The slope is 0.</source>
        <translation>傾きが 0 です。</translation>
    </message>
    <message>
        <source>The range of the slope is 0.5 =&lt; a &lt;= 2.0.</source>
        <translation>傾きの範囲は 0.5 =&lt; a &lt;= 2.0 です。</translation>
    </message>
    <message>
        <source>The additional offset value exceeds +-30(V).</source>
        <translation>追加オフセット値が +-30(V) を超えています。</translation>
    </message>
    <message>
        <source>The most recent communication port settings may have been lost.
Please make the communication port settings again.</source>
        <translation>最新の通信ポート設定が失われた可能性があります。
通信ポートをもう一度設定してください。</translation>
    </message>
    <message>
        <source>Communication was completed correctly.</source>
        <translation>通信は正しく完了しました。</translation>
    </message>
    <message>
        <source>Communication error.</source>
        <translation>通信エラー。</translation>
    </message>
    <message>
        <source>The device you are using does not contain the moisture recording function.
This function can be used only with the HXL-30M.</source>
        <translation>お使いの機器には水分記録機能がありません。
この機能は HXL-30M でのみ使用できます。</translation>
    </message>
    <message>
        <source>HXL-30M Voltage/Pulse Files</source>
        <translation>HXL-30M 電圧/パルスファイル</translation>
    </message>
    <message>
        <source>HXL-30M Data Files</source>
        <translation>HXL-30M データファイル</translation>
    </message>
    <message>
        <source>No Event Data exists for selected time period.</source>
        <translation>選択した期間のイベントデータはありません。</translation>
    </message>
    <message>
        <source>The download could not be started: an earlier download of this connection is still running.</source>
        <translation>ダウンロードを開始できませんでした: この接続での前のダウンロードがまだ実行中です。</translation>
    </message>
    <message>
        <source>Downloading of Data Cancelled.</source>
        <translation>データのダウンロードを中止しました。</translation>
    </message>
    <message>
        <source>There is no saved data.</source>
        <translation>保存されたデータはありません。</translation>
    </message>
    <message>
        <source>Failure to Download Recorded Data.</source>
        <translation>記録データをダウンロードできませんでした。</translation>
    </message>
    <message>
        <source>The hardware data may be broken.
Please restart the recording session.</source>
        <translation>機器のデータが壊れている可能性があります。
記録をやり直してください。</translation>
    </message>
    <message>
        <source>Failure in opening Remote Unit Registration.</source>
        <translation>子機の登録を開けませんでした。</translation>
    </message>
    <message>
        <source>Failure in opening graph.</source>
        <translation>グラフを開けませんでした。</translation>
    </message>
    <message>
        <source>Failure to open Event Window.</source>
        <translation>イベントウィンドウを開けませんでした。</translation>
    </message>
    <message>
        <source>Please enter no more than 7 characters.</source>
        <translation>7 文字以内で入力してください。</translation>
    </message>
    <message>
        <source>Received new setting values.</source>
        <translation>新しい設定値を受信しました。</translation>
    </message>
    <message>
        <source>Failure to Stop Recording.</source>
        <translation>記録を停止できませんでした。</translation>
    </message>
    <message>
        <source>The logger may have taken the command all the same: check with Get Settings.</source>
        <translation>ロガーはそれでもコマンドを受け付けた可能性があります:「設定読込」で確認してください。</translation>
    </message>
    <message>
        <source>The device you are using does not contain the preheat function.
This function can be used only with the HXL-30M.</source>
        <translation>お使いの機器には予熱機能がありません。
この機能は HXL-30M でのみ使用できます。</translation>
    </message>
    <message>
        <source>Error in Upper/Lower Limit setting. 
Please input again.</source>
        <translation>上限/下限の設定が正しくありません。
もう一度入力してください。</translation>
    </message>
    <message>
        <source>Date and time check error

 Recording start date shows older than present.</source>
        <translation>日時の確認エラー

 記録開始日時が現在より前になっています。</translation>
    </message>
    <message>
        <source>The additional offset value exceeds 100(°C Calculated).</source>
        <translation>追加オフセット値が 100(°C 換算) を超えています。</translation>
    </message>
    <message>
        <source>* Month/Day/Year</source>
        <translation>* 月/日/年</translation>
    </message>
    <message>
        <source>* Day/Month/Year</source>
        <translation>* 日/月/年</translation>
    </message>
    <message>
        <source>Immediate Start</source>
        <translation>即時開始</translation>
    </message>
    <message>
        <source>Programmed Start</source>
        <translation>予約開始</translation>
    </message>
    <message>
        <source>Manual Start</source>
        <translation>手動開始</translation>
    </message>
    <message>
        <source>Endless</source>
        <translation>エンドレス</translation>
    </message>
    <message>
        <source>One Time</source>
        <translation>ワンタイム</translation>
    </message>
    <message>
        <source>%1 &amp;Help</source>
        <translation>%1 ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Run with --help for more information.</source>
        <translation>詳しくは --help を付けて実行してください。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a command; the commands are: %2</source>
        <translation>「%1」はコマンドではありません。コマンドは次のとおりです: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a command of %2; the commands are: %3</source>
        <translation>「%1」は %2 のコマンドではありません。コマンドは次のとおりです: %3</translation>
    </message>
    <message>
        <source>the file name &apos;%1&apos; is not UTF-8; rename the file to use it</source>
        <translation>ファイル名「%1」は UTF-8 ではありません。使うにはファイル名を変更してください</translation>
    </message>
    <message>
        <source>expected USB or COM1..COM256, not &apos;%1&apos;</source>
        <translation>USB または COM1..COM256 を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>no terminal to answer on; --yes answers Yes</source>
        <translation>応答する端末がありません。--yes で「はい」と答えます</translation>
    </message>
    <message>
        <source>hxl30-cli: run &quot;hxl30-cli doctor&quot; to see why the logger cannot be reached.</source>
        <translation>hxl30-cli: ロガーに接続できない理由は「hxl30-cli doctor」を実行して確認してください。</translation>
    </message>
    <message>
        <source>Use this connection for this run instead of the stored one: USB or COM1..COM256</source>
        <translation>今回は保存された接続の代わりにこの接続を使います: USB または COM1..COM256</translation>
    </message>
    <message>
        <source>Answer every question with Yes (the start&apos;s data-erase warning, ...)</source>
        <translation>すべての質問に「はい」と答えます (記録開始時のデータ消去の警告など)</translation>
    </message>
    <message>
        <source>Only errors on standard error: no progress display, no messages of success, no question that --yes answers</source>
        <translation>標準エラーにはエラーだけを出力します: 進行表示、成功のメッセージ、--yes で答える質問はありません</translation>
    </message>
    <message>
        <source>The archive to use instead of the program&apos;s setting: a SQLite file, or a PostgreSQL server as a libpq URI (postgresql://host/db) or connection string (service=lab); the password comes from ~/.pgpass, the service file or PGPASSWORD</source>
        <translation>プログラムの設定の代わりに使うアーカイブ: SQLite ファイル、または libpq の URI (postgresql://host/db) か接続文字列 (service=lab) で指定する PostgreSQL サーバー。パスワードは ~/.pgpass、サービスファイルまたは PGPASSWORD から読みます</translation>
    </message>
    <message>
        <source>The recording archive: every download is kept there, one series per recording</source>
        <translation>記録アーカイブ: すべてのダウンロードを保存し、記録ごとに 1 つの系列にします</translation>
    </message>
    <message>
        <source>Write a whole series as the viewers&apos; CSV, a workbook (XLSX) or a .ovs file</source>
        <translation>系列全体をビューアーの CSV、ブック (XLSX) または .ovs ファイルとして書き出します</translation>
    </message>
    <message>
        <source>The series&apos; id (see archive list)</source>
        <translation>系列の ID (archive list を参照)</translation>
    </message>
    <message>
        <source>FILE.csv for the viewers&apos; CSV, - for that CSV on standard output, FILE.xlsx for the same as a workbook (numbers and dates stored as such), FILE.ovs for a voltage/pulse file of the whole series (only when it has no gaps)</source>
        <translation>FILE.csv はビューアーの CSV、- はその CSV を標準出力へ、FILE.xlsx は同じ内容のブック (数値と日付はそのまま格納)、FILE.ovs は系列全体の電圧/パルスファイル (欠落がない場合のみ)</translation>
    </message>
    <message>
        <source>Numbers with the system&apos;s decimal separator (a decimal comma goes with &quot;;&quot; between fields)</source>
        <translation>システムの小数点記号で数値を書きます (小数点がコンマの場合、フィールドの区切りは &quot;;&quot;)</translation>
    </message>
    <message>
        <source>Add earlier .ovs and .ugd files to the archive</source>
        <translation>以前の .ovs と .ugd ファイルをアーカイブに追加します</translation>
    </message>
    <message>
        <source>List the loggers, their series and the downloads in the archive</source>
        <translation>アーカイブ内のロガー、系列、ダウンロードを一覧表示します</translation>
    </message>
    <message>
        <source>Rebuild every series from its downloads&apos; bytes and report each row and download that differs</source>
        <translation>各系列をダウンロードのバイト列から再構築し、異なる行とダウンロードをすべて報告します</translation>
    </message>
    <message>
        <source>Write the voltage adjustment or the moisture probe equation</source>
        <translation>電圧の補正または水分プローブの計算式を書き込みます</translation>
    </message>
    <message>
        <source>Moisture probe equation Y = aX + b (HXL-30M only)</source>
        <translation>水分プローブの計算式 Y = aX + b (HXL-30M のみ)</translation>
    </message>
    <message>
        <source>The EC-10 probe&apos;s default values</source>
        <translation>EC-10 プローブの既定値</translation>
    </message>
    <message>
        <source>The EC-20 probe&apos;s default values</source>
        <translation>EC-20 プローブの既定値</translation>
    </message>
    <message>
        <source>The slope a, 0 to 6.5535 (with --offset)</source>
        <translation>傾き a、0 から 6.5535 (--offset と共に)</translation>
    </message>
    <message>
        <source>The offset b in %, -100 to 100 (with --slope)</source>
        <translation>オフセット b (%)、-100 から 100 (--slope と共に)</translation>
    </message>
    <message>
        <source>Voltage adjustment: one point moves the offset, two points also the slope; --reset: a = 1, b = 0 V</source>
        <translation>電圧の補正: 1 点でオフセットを、2 点では傾きも補正します。--reset: a = 1、b = 0 V</translation>
    </message>
    <message>
        <source>CURRENT:ADJUSTED in volts, what the logger shows and what it should show; once for a 1-point, twice for a 2-point adjustment</source>
        <translation>CURRENT:ADJUSTED (ボルト): ロガーの表示値と本来の値。1 点補正は 1 回、2 点補正は 2 回指定します</translation>
    </message>
    <message>
        <source>Write the neutral adjustment, a = 1 and b = 0 V (Initialize)</source>
        <translation>補正なしの値 a = 1、b = 0 V を書き込みます (初期化)</translation>
    </message>
    <message>
        <source>Read each logger into the archive, only what the archive lacks, and report what matters (run by the hxl30-collect timer)</source>
        <translation>各ロガーからアーカイブにないデータだけを読み込み、重要な点を報告します (hxl30-collect タイマーが実行)</translation>
    </message>
    <message>
        <source>A logger to collect, USB or COM1..COM256; give it once per logger (default: the stored connection)</source>
        <translation>収集するロガー。USB または COM1..COM256。ロガーごとに 1 回ずつ指定します (既定: 保存された接続)</translation>
    </message>
    <message>
        <source>Only archive the downloads: no data files in the data folder</source>
        <translation>ダウンロードをアーカイブするだけで、データフォルダーにはデータファイルを作りません</translation>
    </message>
    <message>
        <source>One JSON object per logger and line instead of the text report</source>
        <translation>テキストのレポートの代わりに、ロガーごとに 1 行の JSON オブジェクトを出力します</translation>
    </message>
    <message>
        <source>The schedule&apos;s period (default 24h; e.g. 12h, 1d, 30m), for the warning that the memory will overwrite readings before the next collection</source>
        <translation>スケジュールの周期 (既定 24h。例 12h、1d、30m)。次の収集までにメモリーが測定値を上書きするという警告に使います</translation>
    </message>
    <message>
        <source>Find the logger: USB first, then the serial ports COM1-COM8</source>
        <translation>ロガーを探します: まず USB、次にシリアルポート COM1-COM8</translation>
    </message>
    <message>
        <source>Store the connection found as the program&apos;s port settings (for all device types)</source>
        <translation>見つかった接続をプログラムのポート設定として保存します (すべての機種)</translation>
    </message>
    <message>
        <source>Check why the logger may not be reachable: the connection, its device, access, other programs</source>
        <translation>ロガーに接続できない理由を調べます: 接続、デバイス、アクセス権、他のプログラム</translation>
    </message>
    <message>
        <source>Download the recorded data and save them as the Download page does (automatic file name)</source>
        <translation>記録データをダウンロードし、ダウンロードページと同じく保存します (自動のファイル名)</translation>
    </message>
    <message>
        <source>Only the last COUNT hours or days, as &quot;Select Download&quot;: e.g. 2h or 3d (COUNT up to 99999)</source>
        <translation>「範囲を指定」と同じく、最近の COUNT 時間または日だけ: 例 2h、3d (COUNT は 99999 まで)</translation>
    </message>
    <message>
        <source>Save to FILE instead of the automatic name: FILE.ovs for voltage/pulse/moisture data, FILE.ugd for an event log, FILE.csv for the viewers&apos; CSV of either, FILE.xlsx for the same as a workbook</source>
        <translation>自動の名前の代わりに FILE に保存します: FILE.ovs は電圧/パルス/水分データ、FILE.ugd はイベントログ、FILE.csv はどちらもビューアーの CSV、FILE.xlsx は同じ内容のブック</translation>
    </message>
    <message>
        <source>Do not add this download to the archive</source>
        <translation>このダウンロードをアーカイブに追加しません</translation>
    </message>
    <message>
        <source>With -o FILE.csv: the system&apos;s decimal separator, and &quot;;&quot; between fields when it is &quot;,&quot;</source>
        <translation>-o FILE.csv のとき: システムの小数点記号。それが &quot;,&quot; のときはフィールドの区切りを &quot;;&quot; にします</translation>
    </message>
    <message>
        <source>Write a saved .ovs or .ugd file as the viewers&apos; CSV, or as a workbook (XLSX)</source>
        <translation>保存された .ovs または .ugd ファイルを、ビューアーの CSV またはブック (XLSX) として書き出します</translation>
    </message>
    <message>
        <source>The voltage/pulse (.ovs) or event (.ugd) file</source>
        <translation>電圧/パルスファイル (.ovs) またはイベントファイル (.ugd)</translation>
    </message>
    <message>
        <source>Write CSV: UTF-8, decimal point, &quot;,&quot; between fields unless --locale-separators</source>
        <translation>CSV を書きます: UTF-8、小数点はピリオド、--locale-separators がなければフィールドの区切りは &quot;,&quot;</translation>
    </message>
    <message>
        <source>Write a workbook instead: numbers stored as numbers, local times as dates, the heading row frozen</source>
        <translation>代わりにブックを書きます: 数値は数値、現地時刻は日付として格納し、見出し行を固定します</translation>
    </message>
    <message>
        <source>The file (.csv, or .xlsx with --xlsx), - for standard output; default: FILE with .csv (.xlsx) in place of its extension</source>
        <translation>出力ファイル (.csv、--xlsx では .xlsx)。- は標準出力。既定: FILE の拡張子を .csv (.xlsx) に替えたもの</translation>
    </message>
    <message>
        <source>The system&apos;s decimal separator, and &quot;;&quot; between fields when it is &quot;,&quot;</source>
        <translation>システムの小数点記号。それが &quot;,&quot; のときはフィールドの区切りを &quot;;&quot; にします</translation>
    </message>
    <message>
        <source>Show the logger&apos;s recording settings and calibrations</source>
        <translation>ロガーの記録設定と補正を表示します</translation>
    </message>
    <message>
        <source>One JSON object instead of text lines (keys in docs/hxl30-cli.md)</source>
        <translation>テキスト行の代わりに JSON オブジェクトを 1 つ出力します (キーは docs/hxl30-cli.md)</translation>
    </message>
    <message>
        <source>A recording&apos;s report as a PDF: settings, chart, statistics, excursions and the sources&apos; SHA-256</source>
        <translation>記録のレポートを PDF で作成: 設定、グラフ、統計、逸脱、ソースの SHA-256</translation>
    </message>
    <message>
        <source>Voltage/pulse files (.ovs), each a curve of the report</source>
        <translation>電圧/パルスファイル (.ovs)。それぞれがレポートの 1 本の曲線になります</translation>
    </message>
    <message>
        <source>An archived series&apos; id (see archive list) in place of files</source>
        <translation>ファイルの代わりにアーカイブ済み系列の ID (archive list を参照)</translation>
    </message>
    <message>
        <source>Only readings at or after this local time (ISO 8601)</source>
        <translation>この現地時刻以降の測定値のみ (ISO 8601)</translation>
    </message>
    <message>
        <source>Only readings at or before this local time (ISO 8601)</source>
        <translation>この現地時刻以前の測定値のみ (ISO 8601)</translation>
    </message>
    <message>
        <source>UPPER,LOWER in the readings&apos; unit (V, pulses, %) in place of the logger&apos;s own limits; either may be left empty</source>
        <translation>測定値の単位 (V、パルス、%) の UPPER,LOWER。ロガー自身の上下限の代わりに使います。どちらも空にできます</translation>
    </message>
    <message>
        <source>Count an excursion only when it lasts at least N readings, as an alarm delay does (default 0)</source>
        <translation>警報遅延と同じく、N 個以上の測定値が続いたときだけ逸脱として数えます (既定 0)</translation>
    </message>
    <message>
        <source>Start a recording (the logger&apos;s recorded data is erased). Without flags: the last-used settings</source>
        <translation>記録を開始します (ロガーの記録データは消去されます)。オプションなしでは前回の設定を使います</translation>
    </message>
    <message>
        <source>Recording mode: one-time or endless</source>
        <translation>記録モード: one-time (ワンタイム) または endless (エンドレス)</translation>
    </message>
    <message>
        <source>Programmed start at this local time, YYYY-MM-DDTHH:MM[:SS]</source>
        <translation>この現地時刻に予約開始します。YYYY-MM-DDTHH:MM[:SS]</translation>
    </message>
    <message>
        <source>Immediate start</source>
        <translation>即時開始</translation>
    </message>
    <message>
        <source>Upper limit, in the measuring mode&apos;s unit (with --lower)</source>
        <translation>上限。測定モードの単位で指定します (--lower と共に)</translation>
    </message>
    <message>
        <source>Lower limit, in the measuring mode&apos;s unit (with --upper)</source>
        <translation>下限。測定モードの単位で指定します (--upper と共に)</translation>
    </message>
    <message>
        <source>Start by wireless communication: permit or forbid</source>
        <translation>無線通信による開始: permit (許可) または forbid (禁止)</translation>
    </message>
    <message>
        <source>Group name, up to 8 bytes in UTF-8: 8 ASCII characters, fewer with letters such as ä (default: empty)</source>
        <translation>グループ名。UTF-8 で 8 バイトまで: ASCII 文字なら 8 文字、ä などの文字を含むとそれより少なくなります (既定: 空)</translation>
    </message>
    <message>
        <source>Unit name, up to 8 bytes in UTF-8, as --group (default: empty)</source>
        <translation>子機名。--group と同じく UTF-8 で 8 バイトまで (既定: 空)</translation>
    </message>
    <message>
        <source>The statistics, gaps and limit excursions of files or an archived series, as a report has them</source>
        <translation>ファイルまたはアーカイブ済み系列の統計、欠落、上下限の逸脱 (レポートと同じ内容)</translation>
    </message>
    <message>
        <source>Stop the logger&apos;s recording</source>
        <translation>ロガーの記録を停止します</translation>
    </message>
    <message>
        <source>Configure an HXL-30M / HXL-30 logger and read it out, as the desktop program does.</source>
        <translation>HXL-30M / HXL-30 ロガーの設定と読み出しを、デスクトッププログラムと同じように行います。</translation>
    </message>
    <message>
        <source> V (Instantaneous Value)</source>
        <translation> V (瞬時値)</translation>
    </message>
    <message>
        <source> V (Average Value)</source>
        <translation> V (平均値)</translation>
    </message>
    <message>
        <source>Pulse(Rising)</source>
        <translation>パルス(立ち上がり)</translation>
    </message>
    <message>
        <source>Pulse(Falling)</source>
        <translation>パルス(立ち下がり)</translation>
    </message>
    <message>
        <source>Pulse(Event)</source>
        <translation>パルス(イベント)</translation>
    </message>
    <message>
        <source>% (Moisture)</source>
        <translation>% (水分)</translation>
    </message>
    <message>
        <source>--interval: &apos;%1&apos; is not one of %2</source>
        <translation>--interval: 「%1」は次のいずれでもありません: %2</translation>
    </message>
    <message>
        <source>--mode: &apos;%1&apos; is not one of one-time, endless</source>
        <translation>--mode: 「%1」は次のいずれでもありません: one-time, endless</translation>
    </message>
    <message>
        <source>--at: &apos;%1&apos; is not a local date and time YYYY-MM-DDTHH:MM[:SS]</source>
        <translation>--at: 「%1」はローカルの日時 YYYY-MM-DDTHH:MM[:SS] ではありません</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is %3 bytes in UTF-8; the logger keeps at most %4 (a letter such as ä or é takes 2)</source>
        <translation>%1: 「%2」は UTF-8 で %3 バイトです。ロガーが保持できるのは最大 %4 バイトです (ä や é のような文字は 2 バイトになります)</translation>
    </message>
    <message>
        <source>--kind: &apos;%1&apos; is not one of %2</source>
        <translation>--kind: 「%1」は次のいずれでもありません: %2</translation>
    </message>
    <message>
        <source>--preheat: &apos;%1&apos; is not one of %2</source>
        <translation>--preheat: 「%1」は次のいずれでもありません: %2</translation>
    </message>
    <message>
        <source>--preheat: the preheat time can be chosen only with --kind voltage-instant</source>
        <translation>--preheat: 予熱時間は --kind voltage-instant のときだけ選べます</translation>
    </message>
    <message>
        <source>--upper/--lower: the %1 measuring mode has no limits</source>
        <translation>--upper/--lower: 測定モード %1 には上限・下限がありません</translation>
    </message>
    <message>
        <source>--wireless: &apos;%1&apos; is not one of permit, forbid</source>
        <translation>--wireless: 「%1」は次のいずれでもありません: permit, forbid</translation>
    </message>
    <message>
        <source>Print this help message and exit</source>
        <translation>このヘルプを表示して終了します</translation>
    </message>
    <message>
        <source>Display program version information and exit</source>
        <translation>プログラムのバージョン情報を表示して終了します</translation>
    </message>
    <message>
        <source>calibrate moisture: give one of --ec10, --ec20, or --slope A --offset B</source>
        <translation>calibrate moisture: --ec10、--ec20、--slope A --offset B のいずれかを指定してください</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number</source>
        <translation>%1: 「%2」は数値ではありません</translation>
    </message>
    <message>
        <source>Calculation Equation</source>
        <translation>計算式</translation>
    </message>
    <message>
        <source>--point: &apos;%1&apos; is not CURRENT:ADJUSTED, two numbers in volts</source>
        <translation>--point: 「%1」は CURRENT:ADJUSTED (ボルト単位の 2 つの数値) ではありません</translation>
    </message>
    <message>
        <source>calibrate voltage: give --point X1:Y1 [--point X2:Y2], or --reset</source>
        <translation>calibrate voltage: --point X1:Y1 [--point X2:Y2] または --reset を指定してください</translation>
    </message>
    <message>
        <source>Voltage Adjustment</source>
        <translation>電圧の補正</translation>
    </message>
    <message>
        <source>%1 via USB</source>
        <translation>%1 (USB 経由)</translation>
    </message>
    <message>
        <source>%1 at COM%2</source>
        <translation>%1 (COM%2)</translation>
    </message>
    <message>
        <source>No temporary folder for the data: %1</source>
        <translation>データ用の一時フォルダーがありません: %1</translation>
    </message>
    <message>
        <source>%1 is no name for an event log: the data are saved as %2.</source>
        <translation>%1 はイベントログの名前には使えません: データは %2 として保存しました。</translation>
    </message>
    <message>
        <source>%1 is no name for voltage/pulse data: the data are saved as %2.</source>
        <translation>%1 は電圧/パルスデータの名前には使えません: データは %2 として保存しました。</translation>
    </message>
    <message>
        <source>The data are saved as %1 instead.</source>
        <translation>代わりにデータを %1 として保存しました。</translation>
    </message>
    <message>
        <source>The download was not archived. %1</source>
        <translation>ダウンロードはアーカイブされませんでした。%1</translation>
    </message>
    <message>
        <source>expected a count and h or d, e.g. 2h or 3d, not &apos;%1&apos;</source>
        <translation>数と h または d を指定してください (例 2h、3d。「%1」ではなく)</translation>
    </message>
    <message>
        <source>expected a file name ending in .ovs, .ugd, .csv or .xlsx, not &apos;%1&apos;</source>
        <translation>.ovs、.ugd、.csv または .xlsx で終わるファイル名を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>The file %1 could not be read.</source>
        <translation>ファイル %1 を読み込めませんでした。</translation>
    </message>
    <message>
        <source>No temporary folder for the CSV: %1</source>
        <translation>CSV 用の一時フォルダーがありません: %1</translation>
    </message>
    <message>
        <source>Give one of --csv and --xlsx.</source>
        <translation>--csv か --xlsx のどちらかを指定してください。</translation>
    </message>
    <message>
        <source>%1 does not end in %2, the format asked for.</source>
        <translation>%1 は指定された形式の拡張子 %2 で終わっていません。</translation>
    </message>
    <message>
        <source>The CSV %1 is written, but standard output failed: %2</source>
        <translation>CSV %1 は書き込みましたが、標準出力に失敗しました: %2</translation>
    </message>
    <message>
        <source>expected a file name ending in .ovs or .ugd, not &apos;%1&apos;</source>
        <translation>.ovs または .ugd で終わるファイル名を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>機種</translation>
    </message>
    <message>
        <source>GroupName</source>
        <translation>グループ名</translation>
    </message>
    <message>
        <source>Unit Name</source>
        <translation>子機名</translation>
    </message>
    <message>
        <source>Recording Interval</source>
        <translation>記録間隔</translation>
    </message>
    <message>
        <source>Recording Mode</source>
        <translation>記録モード</translation>
    </message>
    <message>
        <source>Start Method</source>
        <translation>開始方法</translation>
    </message>
    <message>
        <source>Recording Start Date/Time</source>
        <translation>記録開始日時</translation>
    </message>
    <message>
        <source>Preheat Time</source>
        <translation>ウォームアップ時間</translation>
    </message>
    <message>
        <source>Upper Limits</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>Lower Limits</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>Upper and Lower Limits</source>
        <translation>上限と下限</translation>
    </message>
    <message>
        <source>Start Wireless Communication</source>
        <translation>無線通信による開始</translation>
    </message>
    <message>
        <source>Permit</source>
        <translation>許可</translation>
    </message>
    <message>
        <source>Forbid</source>
        <translation>禁止</translation>
    </message>
    <message>
        <source>Recorded Readings</source>
        <translation>記録済みの測定値</translation>
    </message>
    <message>
        <source>The PDF to write (A4, or Letter in a US or Canadian locale)</source>
        <translation>書き出す PDF (A4。米国またはカナダのロケールでは Letter)</translation>
    </message>
    <message>
        <source>expected a file name ending in .pdf, not &apos;%1&apos;</source>
        <translation>.pdf で終わるファイル名を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>The report cannot be drawn: the tool started without its drawing part.</source>
        <translation>レポートを描画できません: ツールが描画部分なしで起動しました。</translation>
    </message>
    <message>
        <source>%1 (the report goes on without the archive&apos;s limits)</source>
        <translation>%1 (アーカイブの上下限なしでレポートを続けます)</translation>
    </message>
    <message>
        <source>expected a date and time like 2027-01-04T06:00:00 (local, or with its offset), not &apos;%1&apos;</source>
        <translation>2027-01-04T06:00:00 のような日時 (現地時刻、またはオフセット付き) を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>expected UPPER,LOWER with upper above lower (e.g. 30,10 or ,10), not &apos;%1&apos;</source>
        <translation>上限が下限より大きい UPPER,LOWER を指定してください (例 30,10 や ,10。「%1」ではなく)</translation>
    </message>
    <message>
        <source>--from lies after --to.</source>
        <translation>--from が --to より後になっています。</translation>
    </message>
    <message>
        <source>Series %1 is an event log: a report covers sampled readings.</source>
        <translation>系列 %1 はイベントログです: レポートの対象はサンプリングされた測定値です。</translation>
    </message>
    <message>
        <source>Give one or more .ovs files, or --series.</source>
        <translation>1 つ以上の .ovs ファイルか --series を指定してください。</translation>
    </message>
    <message>
        <source>Recording interval: %1</source>
        <translation>記録間隔: %1</translation>
    </message>
    <message>
        <source>Measuring mode: %1</source>
        <translation>測定モード: %1</translation>
    </message>
    <message>
        <source>Preheat time (voltage-instant only): %1</source>
        <translation>ウォームアップ時間 (voltage-instant のみ): %1</translation>
    </message>
    <message>
        <source>Voltage, instantaneous value</source>
        <translation>電圧、瞬時値</translation>
    </message>
    <message>
        <source>Voltage, average value</source>
        <translation>電圧、平均値</translation>
    </message>
    <message>
        <source>Voltage, moisture</source>
        <translation>電圧、水分</translation>
    </message>
    <message>
        <source>Pulse, Rising</source>
        <translation>パルス、立ち上がり</translation>
    </message>
    <message>
        <source>Pulse, Falling</source>
        <translation>パルス、立ち下がり</translation>
    </message>
    <message>
        <source>Pulse, Event</source>
        <translation>パルス、イベント</translation>
    </message>
    <message>
        <source>given</source>
        <translation>指定値</translation>
    </message>
    <message>
        <source>the recording&apos;s settings header</source>
        <translation>記録の設定ヘッダー</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>above %1 to %2, %3 s, extreme %4 at %5</source>
        <translation>上限超過 %1 から %2、%3 秒、極値 %4 (%5)</translation>
    </message>
    <message>
        <source>below %1 to %2, %3 s, extreme %4 at %5</source>
        <translation>下限未満 %1 から %2、%3 秒、極値 %4 (%5)</translation>
    </message>
    <message>
        <source>One JSON object (keys in docs/hxl30-cli.md) in place of the text</source>
        <translation>テキストの代わりに 1 つの JSON オブジェクト (キーは docs/hxl30-cli.md を参照)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Subcommands</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>使い方</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>SUBCOMMAND</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>SUBCOMMANDS</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Positionals</source>
        <translation>引数</translation>
    </message>
    <message>
        <source>REQUIRED</source>
        <translation>必須</translation>
    </message>
    <message>
        <source>Needs</source>
        <translation>必要</translation>
    </message>
    <message>
        <source>Excludes</source>
        <translation>併用不可</translation>
    </message>
    <message>
        <source>Env</source>
        <translation>環境変数</translation>
    </message>
    <message>
        <source>The following argument was not expected: %1</source>
        <translation>次の引数は想定外です: %1</translation>
    </message>
    <message>
        <source>The following arguments were not expected: %1</source>
        <translation>次の引数は想定外です: %1</translation>
    </message>
    <message>
        <source>A subcommand is required</source>
        <translation>コマンドを指定してください</translation>
    </message>
    <message>
        <source>%1 is required</source>
        <translation>%1 を指定してください</translation>
    </message>
    <message>
        <source>%1 requires %2</source>
        <translation>%1 には %2 も必要です</translation>
    </message>
    <message>
        <source>%1 excludes %2</source>
        <translation>%1 と %2 は同時に指定できません</translation>
    </message>
    <message>
        <source>%1: %2 required %3 missing</source>
        <translation>%1: 必要な %3 が %2 個ありません</translation>
    </message>
    <message>
        <source>Could not convert: %1 = %2</source>
        <translation>%1: 「%2」は使えない値です</translation>
    </message>
    <message>
        <source>%1: Value %2 not in range %3 to %4</source>
        <translation>%1: 値 %2 は %3 から %4 の範囲外です</translation>
    </message>
    <message>
        <source>The CSV could not be read back: %1</source>
        <translation>CSV を読み戻せませんでした: %1</translation>
    </message>
    <message>
        <source>The CSV could not be written to standard output: %1</source>
        <translation>CSV を標準出力に書き込めませんでした: %1</translation>
    </message>
    <message>
        <source>standard output could not be written: %1</source>
        <translation>標準出力に書き込めませんでした: %1</translation>
    </message>
    <message>
        <source>Exist</source>
        <translation>あり</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>未設定</translation>
    </message>
    <message>
        <source>readings: %1</source>
        <translation>測定値: %1</translation>
    </message>
    <message>
        <source>from %1 to %2</source>
        <translation>%1 から %2 まで</translation>
    </message>
    <message>
        <source>minimum %1 %2 at %3</source>
        <translation>最小 %1 %2 (%3)</translation>
    </message>
    <message>
        <source>maximum %1 %2 at %3</source>
        <translation>最大 %1 %2 (%3)</translation>
    </message>
    <message>
        <source>mean %1, standard deviation %2</source>
        <translation>平均 %1、標準偏差 %2</translation>
    </message>
    <message>
        <source>gaps: %1 (%2 readings missing)</source>
        <translation>欠落: %1 (測定値 %2 個が欠落)</translation>
    </message>
    <message>
        <source>limits: upper %1, lower %2 (%3)</source>
        <translation>上下限: 上限 %1、下限 %2 (%3)</translation>
    </message>
    <message>
        <source>excursions: %1 above (%2 s), %3 below (%4 s)</source>
        <translation>逸脱: 上限超過 %1 回 (%2 秒)、下限未満 %3 回 (%4 秒)</translation>
    </message>
    <message>
        <source>limits: none</source>
        <translation>上下限: なし</translation>
    </message>
    <message>
        <source>The connection to the archive&apos;s database was lost (the server stopped or closed it).</source>
        <translation>アーカイブのデータベースへの接続が切れました (サーバーが停止したか、接続を閉じました)。</translation>
    </message>
    <message>
        <source>%1 / %2 Data</source>
        <translation>%1 / %2 データ</translation>
    </message>
    <message>
        <source>Interrupted (Ctrl+C): the archive did not answer in time; the program ends and the database rolls back its unfinished transaction.</source>
        <translation>中断されました (Ctrl+C): アーカイブが時間内に応答しませんでした。プログラムを終了し、データベースは未完了のトランザクションをロールバックします。</translation>
    </message>
    <message>
        <source>Warning: the password in --archive is visible to every user of this machine (ps, /proc) while the command runs; keep it in ~/.pgpass or a service file (service=NAME) instead.</source>
        <translation>警告: --archive のパスワードは、コマンドの実行中このコンピューターのすべてのユーザーに見えます (ps、/proc)。代わりに ~/.pgpass またはサービスファイル (service=NAME) に保存してください。</translation>
    </message>
    <message>
        <source>The channel name &quot;%1&quot; of series %2 takes more than %3 bytes, as many as a .ovs file holds: the file names it &quot;%4&quot;.</source>
        <translation>系列 %2 のチャンネル名「%1」は、.ovs ファイルに入る %3 バイトを超えています: ファイルでの名前は「%4」になります。</translation>
    </message>
    <message>
        <source>Series %1 is an event log: a .ovs file holds sampled data only; export it as .csv.</source>
        <translation>系列 %1 はイベントログです: .ovs ファイルにはサンプリングしたデータしか入りません。.csv でエクスポートしてください。</translation>
    </message>
    <message>
        <source>Series %1 does not fit a .ovs file: it has a gap after %2 (a .ovs file holds its values one interval apart, without gaps); export it as .csv.</source>
        <translation>系列 %1 は .ovs ファイルに収まりません: %2 の後に欠落があります (.ovs ファイルの値は 1 間隔ごとに欠落なく並びます)。.csv でエクスポートしてください。</translation>
    </message>
    <message>
        <source>Series %1 holds no readings a .ovs file can take.</source>
        <translation>系列 %1 には .ovs ファイルに入れられる測定値がありません。</translation>
    </message>
    <message>
        <source>The file %1 is written, but standard output failed: %2</source>
        <translation>ファイル %1 は書き込まれましたが、標準出力への出力に失敗しました: %2</translation>
    </message>
    <message>
        <source>expected a file name ending in .csv, .xlsx or .ovs, or -, not &apos;%1&apos;</source>
        <translation>.csv、.xlsx または .ovs で終わるファイル名か - を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>Interrupted (Ctrl+C): the files after this point were not imported.</source>
        <translation>中断されました (Ctrl+C): これ以降のファイルはインポートされていません。</translation>
    </message>
    <message>
        <source>%1: series %2 (new), %3 new, %4 disagreeing</source>
        <translation>%1: 系列 %2 (新規)、新規 %3、不一致 %4</translation>
    </message>
    <message>
        <source>%1: series %2, %3 new, %4 disagreeing</source>
        <translation>%1: 系列 %2、新規 %3、不一致 %4</translation>
    </message>
    <message>
        <source>The voltage/pulse (.ovs) and event (.ugd) files</source>
        <translation>電圧/パルスファイル (.ovs) とイベントファイル (.ugd)</translation>
    </message>
    <message>
        <source>Archive: %1</source>
        <translation>アーカイブ: %1</translation>
    </message>
    <message>
        <source>Logger %1 / %2 (model %3)</source>
        <translation>ロガー %1 / %2 (機種 %3)</translation>
    </message>
    <message>
        <source>Logger %1 / %2 (model %3, series %4)</source>
        <translation>ロガー %1 / %2 (機種 %3、シリーズ %4)</translation>
    </message>
    <message>
        <source>  Series %1: kind %2, every %3 s, %4, %5 to %6, %7 samples, %8 downloads, %9 disagreements</source>
        <translation>  系列 %1: 種類 %2、%3 秒ごと、%4、%5 から %6、サンプル %7、ダウンロード %8、不一致 %9</translation>
    </message>
    <message>
        <source>endless</source>
        <translation>エンドレス</translation>
    </message>
    <message>
        <source>one time</source>
        <translation>ワンタイム</translation>
    </message>
    <message>
        <source>    Download %1 at %2: %3 samples (%4 new, %5 disagreeing), %6 (imported)</source>
        <translation>    ダウンロード %1 (%2): サンプル %3 (新規 %4、不一致 %5)、%6 (インポート)</translation>
    </message>
    <message>
        <source>    Download %1 at %2: %3 samples (%4 new, %5 disagreeing), %6</source>
        <translation>    ダウンロード %1 (%2): サンプル %3 (新規 %4、不一致 %5)、%6</translation>
    </message>
    <message>
        <source>The list could not be written to standard output: %1</source>
        <translation>一覧を標準出力に書き込めませんでした: %1</translation>
    </message>
    <message>
        <source>One JSON object: the series (id, group, unit, kind, interval, samples, downloads, disagreements, first, last) and the downloads (keys in docs/hxl30-cli.md)</source>
        <translation>JSON オブジェクトを 1 つ出力します: 系列 (id、group、unit、kind、interval、samples、downloads、disagreements、first、last) とダウンロード (キーは docs/hxl30-cli.md)</translation>
    </message>
    <message>
        <source>raw %1</source>
        <translation>生値 %1</translation>
    </message>
    <message>
        <source>%1 in its downloads, not in the archive</source>
        <translation>%1 はダウンロードにありますが、アーカイブにはありません</translation>
    </message>
    <message>
        <source>%1 in the archive, in none of its downloads</source>
        <translation>%1 はアーカイブにありますが、どのダウンロードにもありません</translation>
    </message>
    <message>
        <source>the archive holds %1, its downloads give %2</source>
        <translation>アーカイブでは %1、ダウンロードからは %2 です</translation>
    </message>
    <message>
        <source>Series %1, event at %2: %3</source>
        <translation>系列 %1、%2 のイベント: %3</translation>
    </message>
    <message>
        <source>Series %1, reading at %2: %3</source>
        <translation>系列 %1、%2 の測定値: %3</translation>
    </message>
    <message>
        <source>its bytes no longer match their SHA-256</source>
        <translation>バイト列が SHA-256 と一致しなくなっています</translation>
    </message>
    <message>
        <source>its bytes do not hold the readings it was archived with</source>
        <translation>バイト列に、アーカイブしたときの測定値が含まれていません</translation>
    </message>
    <message>
        <source>the imported file %1 no longer matches its SHA-256; its rows are taken as they are</source>
        <translation>インポートしたファイル %1 が SHA-256 と一致しなくなっています。その行はそのまま使います</translation>
    </message>
    <message>
        <source>the imported file %1 cannot be read; its rows are taken as they are</source>
        <translation>インポートしたファイル %1 を読み込めません。その行はそのまま使います</translation>
    </message>
    <message>
        <source>archived without a SHA-256; rebuilt, but its bytes are not checked</source>
        <translation>SHA-256 なしでアーカイブされています。再構築しましたが、バイト列は検査していません</translation>
    </message>
    <message>
        <source>Series %1, download %2: %3</source>
        <translation>系列 %1、ダウンロード %2: %3</translation>
    </message>
    <message>
        <source>%1 series, %2 downloads, %3 rows rebuilt from their bytes (%4 taken as they are)</source>
        <translation>系列 %1、ダウンロード %2、バイト列から再構築した行 %3 (そのまま使った行 %4)</translation>
    </message>
    <message>
        <source>%1 series, %2 downloads, %3 rows rebuilt from their bytes</source>
        <translation>系列 %1、ダウンロード %2、バイト列から再構築した行 %3</translation>
    </message>
    <message>
        <source>%1: the archive matches its downloads.</source>
        <translation>%1: アーカイブはダウンロードと一致しています。</translation>
    </message>
    <message>
        <source>%1: %2, %3.</source>
        <translation>%1: %2、%3。</translation>
    </message>
    <message>
        <source>%1 row differs</source>
        <translation>%1 行が異なります</translation>
    </message>
    <message>
        <source>%1 rows differ</source>
        <translation>%1 行が異なります</translation>
    </message>
    <message>
        <source>%1 download is damaged</source>
        <translation>%1 件のダウンロードが破損しています</translation>
    </message>
    <message>
        <source>%1 downloads are damaged</source>
        <translation>%1 件のダウンロードが破損しています</translation>
    </message>
    <message>
        <source>Only the series with this id (see archive list)</source>
        <translation>この ID の系列のみ (archive list を参照)</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>  error: %1</source>
        <translation>  エラー: %1</translation>
    </message>
    <message>
        <source>%1 new readings, %2 to %3</source>
        <translation>新しい測定値 %1 件、%2 から %3</translation>
    </message>
    <message>
        <source>%1 new events</source>
        <translation>新しいイベント %1 件</translation>
    </message>
    <message>
        <source>%1 new readings</source>
        <translation>新しい測定値 %1 件</translation>
    </message>
    <message>
        <source>  battery %1, memory %2 of %3 readings (%4 recording)</source>
        <translation>  電池 %1、メモリー %3 件中 %2 件 (%4記録)</translation>
    </message>
    <message>
        <source>one-time</source>
        <translation>ワンタイム</translation>
    </message>
    <message>
        <source>  warning: %1</source>
        <translation>  警告: %1</translation>
    </message>
    <message>
        <source>  file: %1</source>
        <translation>  ファイル: %1</translation>
    </message>
    <message>
        <source>Collection failed: %1</source>
        <translation>収集に失敗しました: %1</translation>
    </message>
    <message>
        <source>Collection warning: %1</source>
        <translation>収集の警告: %1</translation>
    </message>
    <message>
        <source>The collection log %1 could not be written.</source>
        <translation>収集ログ %1 に書き込めませんでした。</translation>
    </message>
    <message>
        <source>The report could not be written to standard output.</source>
        <translation>レポートを標準出力に書き込めませんでした。</translation>
    </message>
    <message>
        <source>expected a duration of a minute to a year, e.g. 30m, 12h or 1d, not &apos;%1&apos;</source>
        <translation>1 分から 1 年までの期間を指定してください。例 30m、12h、1d (「%1」ではなく)</translation>
    </message>
    <message>
        <source>the connection string does not parse: each part must be keyword=value</source>
        <translation>接続文字列を解析できません: 各部分は keyword=value の形でなければなりません</translation>
    </message>
    <message>
        <source>the connection string does not parse: the value of %1 has a quote that is not closed, or text right after its closing quote (write a quote inside a value as \&apos;)</source>
        <translation>接続文字列を解析できません: %1 の値の引用符が閉じられていないか、閉じる引用符の直後に文字があります (値の中の引用符は \&apos; と書いてください)</translation>
    </message>
    <message>
        <source>The archive&apos;s stored location holds a password, so it is not used: store the location without it (Archive Settings) and keep the password in ~/.pgpass or a service file.</source>
        <translation>保存されたアーカイブの場所にパスワードが含まれているため、使用しません: パスワードを除いた場所を保存し (アーカイブの設定)、パスワードは ~/.pgpass またはサービスファイルに保存してください。</translation>
    </message>
    <message>
        <source>The archive&apos;s location holds a password, which is never stored. Give the location without it and keep the password in ~/.pgpass, a service file (service=NAME) or PGPASSWORD.</source>
        <translation>アーカイブの場所にパスワードが含まれていますが、パスワードは保存されません。パスワードを除いた場所を指定し、パスワードは ~/.pgpass、サービスファイル (service=NAME) または PGPASSWORD に保存してください。</translation>
    </message>
    <message>
        <source>interrupted (Ctrl+C); the transaction was rolled back</source>
        <translation>中断されました (Ctrl+C)。トランザクションはロールバックされました</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>を開けません</translation>
    </message>
    <message>
        <source>could not be written</source>
        <translation>に書き込めませんでした</translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation>を読み込めませんでした</translation>
    </message>
    <message>
        <source>nothing is written</source>
        <translation>何も書き込みません</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>the value of %1 holds a &quot;;&quot;, which the Qt SQL driver cannot pass on (put it in a service file and name the service)</source>
        <translation>%1 の値に「;」が含まれていますが、Qt SQL ドライバーはこれを渡せません (サービスファイルに書き、そのサービス名を指定してください)</translation>
    </message>
    <message>
        <source>the series&apos; readings do not add up</source>
        <translation>系列の測定値が整合しません</translation>
    </message>
    <message>
        <source>it is damaged: %1</source>
        <translation>破損しています: %1</translation>
    </message>
    <message>
        <source>a reading that is no number</source>
        <translation>数値でない測定値があります</translation>
    </message>
    <message>
        <source>holds no series %1</source>
        <translation>に系列 %1 はありません</translation>
    </message>
    <message>
        <source>see archive list</source>
        <translation>archive list を参照してください</translation>
    </message>
    <message>
        <source>The archive %1 %2: %3</source>
        <translation>アーカイブ %1 %2: %3</translation>
    </message>
    <message>
        <source>the Qt SQL driver %1 is not installed (Debian package %2)</source>
        <translation>Qt SQL ドライバー %1 がインストールされていません (Debian パッケージ %2)</translation>
    </message>
    <message>
        <source>series %1 counts %2 samples but holds %3</source>
        <translation>系列 %1 のサンプル数は %2 ですが、実際には %3 あります</translation>
    </message>
    <message>
        <source>series %1 counts %2 samples but %3 were read</source>
        <translation>系列 %1 のサンプル数は %2 ですが、読み込めたのは %3 です</translation>
    </message>
    <message>
        <source>series %1 holds an event outside its time range</source>
        <translation>系列 %1 に時間範囲外のイベントがあります</translation>
    </message>
    <message>
        <source>series %1 holds a reading off its time grid</source>
        <translation>系列 %1 に記録間隔から外れた時刻の測定値があります</translation>
    </message>
    <message>
        <source>there is no such file (only a download or an import creates an archive)</source>
        <translation>そのファイルはありません (アーカイブはダウンロードまたはインポートでのみ作成されます)</translation>
    </message>
    <message>
        <source>the file is read-only for this user (no write permission): nothing is written</source>
        <translation>このユーザーにはファイルが読み取り専用です (書き込み権限がありません): 何も書き込みません</translation>
    </message>
    <message>
        <source>its folder %1 is read-only for this user (SQLite writes its journal there): nothing is written</source>
        <translation>フォルダー %1 はこのユーザーには読み取り専用です (SQLite はそこにジャーナルを書き込みます): 何も書き込みません</translation>
    </message>
    <message>
        <source>its folder cannot be made</source>
        <translation>フォルダーを作成できません</translation>
    </message>
    <message>
        <source>it holds no archive of this program (%1)</source>
        <translation>このプログラムのアーカイブではありません (%1)</translation>
    </message>
    <message>
        <source>it holds no archive of this program (no schema version)</source>
        <translation>このプログラムのアーカイブではありません (スキーマのバージョンがありません)</translation>
    </message>
    <message>
        <source>the server did not answer for %1 s; the connection was given up</source>
        <translation>サーバーが %1 秒間応答しなかったため、接続を断念しました</translation>
    </message>
    <message>
        <source>the logger&apos;s row was not found after it was added</source>
        <translation>追加したロガーの行が見つかりません</translation>
    </message>
    <message>
        <source>the new series got no id</source>
        <translation>新しい系列に ID が付きませんでした</translation>
    </message>
    <message>
        <source>the new download got no id</source>
        <translation>新しいダウンロードに ID が付きませんでした</translation>
    </message>
    <message>
        <source>its schema version %1 is newer than this program&apos;s %2; nothing is written</source>
        <translation>スキーマのバージョン %1 がこのプログラムの %2 より新しいため、何も書き込みません</translation>
    </message>
    <message>
        <source>is not open</source>
        <translation>は開かれていません</translation>
    </message>
    <message>
        <source>is open for reading only</source>
        <translation>は読み取り専用で開かれています</translation>
    </message>
    <message>
        <source>The archive %1 has schema version %2, newer than this program knows (%3): it is not written to. Use a newer version of the program.</source>
        <translation>アーカイブ %1 のスキーマのバージョン %2 は、このプログラムが扱えるもの (%3) より新しいため、書き込みません。新しいバージョンのプログラムを使ってください。</translation>
    </message>
    <message>
        <source>The download was saved to %1 but not archived. %2
Add it to the archive later with: %3</source>
        <translation>ダウンロードは %1 に保存されましたが、アーカイブされていません。%2
後で次のコマンドでアーカイブに追加してください: %3</translation>
    </message>
    <message>
        <source>The download was saved to %1 but not archived. %2
Add it to the archive later: Settings &gt; Recording Archive..., then Import Files... and choose this file.</source>
        <translation>ダウンロードは %1 に保存されましたが、アーカイブされていません。%2
後でアーカイブに追加するには: [設定] &gt; [記録アーカイブ...] で [ファイルのインポート...] を押し、このファイルを選んでください。</translation>
    </message>
    <message>
        <source>%1: the file holds no samples with times</source>
        <translation>%1: ファイルに時刻付きのサンプルがありません</translation>
    </message>
    <message>
        <source>%1: not a .ovs or .ugd data file</source>
        <translation>%1: .ovs または .ugd のデータファイルではありません</translation>
    </message>
    <message>
        <source>the database driver gives no PostgreSQL connection</source>
        <translation>データベースドライバーから PostgreSQL の接続を得られません</translation>
    </message>
    <message>
        <source>the PostgreSQL client library of the database driver is not loaded</source>
        <translation>データベースドライバーの PostgreSQL クライアントライブラリが読み込まれていません</translation>
    </message>
    <message>
        <source>%1 readings were overwritten in the logger before they were collected: %2 to %3 are missing (the archive keeps the gap).</source>
        <translation>%1 件の測定値が収集前にロガー内で上書きされました: %2 から %3 までが欠落しています (アーカイブには欠落として残ります)。</translation>
    </message>
    <message>
        <source>The logger&apos;s memory will overwrite readings not yet collected in %1 hours, before the next collection: collect more often.</source>
        <translation>ロガーのメモリーは %1 時間後、次の収集より前に、まだ収集していない測定値を上書きします: もっと頻繁に収集してください。</translation>
    </message>
    <message>
        <source>The logger&apos;s battery is low (%1 left).</source>
        <translation>ロガーの電池が残り少なくなっています (残り %1)。</translation>
    </message>
    <message>
        <source>The logger&apos;s memory is full: the one-time recording has stopped.</source>
        <translation>ロガーのメモリーがいっぱいです: ワンタイム記録は停止しました。</translation>
    </message>
    <message>
        <source>The download did not complete.</source>
        <translation>ダウンロードは完了しませんでした。</translation>
    </message>
    <message>
        <source>The download gave no settings header.</source>
        <translation>ダウンロードから設定ヘッダーを得られませんでした。</translation>
    </message>
    <message>
        <source>Exit status 0 when no problem was found, 1 when the report lists one or more.</source>
        <translation>終了ステータスは、問題が見つからなければ 0、レポートに問題が 1 件以上あれば 1 です。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>このヘルプを表示して終了します。</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>バージョンを表示して終了します。</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>予期しない引数「%1」です。</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; for the options.</source>
        <translation>オプションは「%1 --help」で確認できます。</translation>
    </message>
    <message>
        <source>The logger answers on %1: the connection works.</source>
        <translation>ロガーは %1 で応答しています。接続は正常です。</translation>
    </message>
    <message>
        <source>The logger answers on %1 (%2): the connection works.</source>
        <translation>ロガーは %1 (%2) で応答しています。接続は正常です。</translation>
    </message>
    <message>
        <source>Make the settings again on the Communication Port Settings page.</source>
        <translation>[通信ポートの設定] ページでもう一度設定してください。</translation>
    </message>
    <message>
        <source>The stored connection kind (%1) is not valid, so the program uses RS-232C on COM1.</source>
        <translation>保存されている接続の種類 (%1) が無効なため、プログラムは COM1 の RS-232C を使います。</translation>
    </message>
    <message>
        <source>The stored port number (%1) is not valid, so the program uses COM1.</source>
        <translation>保存されているポート番号 (%1) が無効なため、プログラムは COM1 を使います。</translation>
    </message>
    <message>
        <source>The configured connection is USB; the port map entry %1 points at %2.</source>
        <translation>設定されている接続は USB です。ポートマップのエントリ %1 は %2 を指しています。</translation>
    </message>
    <message>
        <source>The configured connection is RS-232C on %1; the port map entry %2 points at %3.</source>
        <translation>設定されている接続は %1 の RS-232C です。ポートマップのエントリ %2 は %3 を指しています。</translation>
    </message>
    <message>
        <source>The configured connection is USB; the logger (USB id %1) is %2.</source>
        <translation>設定されている接続は USB です。ロガー (USB ID %1) は %2 です。</translation>
    </message>
    <message>
        <source>The configured connection is USB, but no device with the logger&apos;s USB id %1 is attached.</source>
        <translation>設定されている接続は USB ですが、ロガーの USB ID %1 を持つデバイスが接続されていません。</translation>
    </message>
    <message>
        <source>Connect the logger with its USB cable and check that &quot;lsusb&quot; lists %1; if it is on a serial cable instead, choose RS-232C on the Communication Port Settings page.</source>
        <translation>ロガーを USB ケーブルで接続し、「lsusb」が %1 を表示するか確認してください。シリアルケーブルで接続している場合は、[通信ポートの設定] ページで RS-232C を選んでください。</translation>
    </message>
    <message>
        <source>The configured connection is RS-232C on %1, which is %2 as it has no port map entry.</source>
        <translation>設定されている接続は %1 の RS-232C です。ポートマップにエントリがないため、%2 になります。</translation>
    </message>
    <message>
        <source>The logger is attached by USB as %1, but the configured connection is RS-232C.</source>
        <translation>ロガーは USB で %1 として接続されていますが、設定されている接続は RS-232C です。</translation>
    </message>
    <message>
        <source>To use the USB connection, choose USB on the Communication Port Settings page.</source>
        <translation>USB 接続を使うには、[通信ポートの設定] ページで USB を選んでください。</translation>
    </message>
    <message>
        <source>Port map entry %1 points at %2.</source>
        <translation>ポートマップのエントリ %1 は %2 を指しています。</translation>
    </message>
    <message>
        <source>Port map entry %1 points at %2, which does not exist.</source>
        <translation>ポートマップのエントリ %1 は %2 を指していますが、それは存在しません。</translation>
    </message>
    <message>
        <source>Remove the entry if it is no longer used: rm %1/%2</source>
        <translation>使わなくなったエントリは削除してください: rm %1/%2</translation>
    </message>
    <message>
        <source>%1 is %2.</source>
        <translation>%1 は %2 です。</translation>
    </message>
    <message>
        <source>%1 is listed but leads nowhere.</source>
        <translation>%1 は一覧にありますが、どこにもつながっていません。</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, no driver bound (the logger).</source>
        <translation>%1 は USB デバイス %2 で、ドライバーは割り当てられていません (ロガー)。</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, no driver bound.</source>
        <translation>%1 は USB デバイス %2 で、ドライバーは割り当てられていません。</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, driver %3 (the logger).</source>
        <translation>%1 は USB デバイス %2 で、ドライバーは %3 です (ロガー)。</translation>
    </message>
    <message>
        <source>%1 is a USB device %2, driver %3.</source>
        <translation>%1 は USB デバイス %2 で、ドライバーは %3 です。</translation>
    </message>
    <message>
        <source>No serial port was found: no port map entries, no /dev/serial/by-id names and no USB serial devices.</source>
        <translation>シリアルポートが見つかりません。ポートマップのエントリも、/dev/serial/by-id の名前も、USB シリアルデバイスもありません。</translation>
    </message>
    <message>
        <source>Plug in the logger or the serial adapter.</source>
        <translation>ロガーまたはシリアルアダプターを接続してください。</translation>
    </message>
    <message>
        <source>The port map entry %1 points at %2, which does not exist.</source>
        <translation>ポートマップのエントリ %1 は %2 を指していますが、それは存在しません。</translation>
    </message>
    <message>
        <source>Plug the logger in, or remove the entry to find the logger by its USB id: rm %1/USB</source>
        <translation>ロガーを接続するか、USB ID でロガーを探すようにエントリを削除してください: rm %1/USB</translation>
    </message>
    <message>
        <source>Plug the adapter in, point the entry at the right device (%1), or remove it to use the default port.</source>
        <translation>アダプターを接続するか、エントリを正しいデバイスに向けるか (%1)、既定のポートを使うようにエントリを削除してください。</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 は存在しません。</translation>
    </message>
    <message>
        <source>Plug the adapter in, or map %1 to the port the logger is on: %2</source>
        <translation>アダプターを接続するか、%1 をロガーがつながっているポートに割り当ててください: %2</translation>
    </message>
    <message>
        <source>%1 cannot be examined.</source>
        <translation>%1 を調べられません。</translation>
    </message>
    <message>
        <source>%1 exists (a link to %2): owner %3, group %4, mode %5.</source>
        <translation>%1 は存在します (%2 へのリンク)。所有者 %3、グループ %4、モード %5。</translation>
    </message>
    <message>
        <source>%1 exists: owner %2, group %3, mode %4.</source>
        <translation>%1 は存在します。所有者 %2、グループ %3、モード %4。</translation>
    </message>
    <message>
        <source>%1 has no serial port hardware behind it.</source>
        <translation>%1 の背後にはシリアルポートのハードウェアがありません。</translation>
    </message>
    <message>
        <source>Choose the port your cable is on, or map %1 to your USB serial adapter: %2</source>
        <translation>ケーブルがつながっているポートを選ぶか、%1 を USB シリアルアダプターに割り当ててください: %2</translation>
    </message>
    <message>
        <source>You (%1) may open %2 (granted to you by its access list).</source>
        <translation>あなた (%1) は %2 を開けます (アクセスリストで許可されています)。</translation>
    </message>
    <message>
        <source>You (%1) may open %2 (as root).</source>
        <translation>あなた (%1) は %2 を開けます (root として)。</translation>
    </message>
    <message>
        <source>You (%1) may open %2.</source>
        <translation>あなた (%1) は %2 を開けます。</translation>
    </message>
    <message>
        <source> The udev rule %1 is installed: unplug the logger and plug it in again so that it gives you access.</source>
        <translation>udev ルール %1 はインストールされています。アクセスできるように、ロガーを抜いてもう一度差し込んでください。</translation>
    </message>
    <message>
        <source> Or install the program&apos;s udev rule %1 (it gives the user at the computer access) and plug the logger in again.</source>
        <translation>または、プログラムの udev ルール %1 (コンピューターの前にいるユーザーにアクセスを与えます) をインストールし、ロガーを差し込み直してください。</translation>
    </message>
    <message>
        <source>You (%1) are in group %2, but your login session does not have it yet, so %3 cannot be opened.</source>
        <translation>あなた (%1) はグループ %2 に属していますが、ログインセッションにはまだ反映されていないため、%3 を開けません。</translation>
    </message>
    <message>
        <source>Log out and in again (or restart the computer); &quot;id&quot; then lists %1.</source>
        <translation>ログアウトしてもう一度ログインしてください (またはコンピューターを再起動してください)。その後、「id」に %1 が表示されます。</translation>
    </message>
    <message>
        <source>You (%1) may not open %2: it is for group %3, and you are not in it.</source>
        <translation>あなた (%1) は %2 を開けません。これはグループ %3 用で、あなたはそのグループに属していません。</translation>
    </message>
    <message>
        <source>Join the group with &quot;sudo adduser %1 %2&quot;, then log out and in again.</source>
        <translation>「sudo adduser %1 %2」でグループに参加し、ログアウトしてもう一度ログインしてください。</translation>
    </message>
    <message>
        <source>You (%1) may not open %2: its mode %3 lets no one but root read and write it (owner %4, group %5).</source>
        <translation>あなた (%1) は %2 を開けません。モード %3 では root 以外は読み書きできません (所有者 %4、グループ %5)。</translation>
    </message>
    <message>
        <source>It is yours: give yourself read and write access with &quot;chmod u+rw %1&quot;.</source>
        <translation>これはあなたのものです。「chmod u+rw %1」で自分に読み書きの権限を与えてください。</translation>
    </message>
    <message>
        <source>Give it back read and write access with &quot;sudo chmod 660 %1&quot;, or unplug the device and plug it in again so that udev sets its mode anew.</source>
        <translation>「sudo chmod 660 %1」で読み書きの権限を戻すか、udev がモードを設定し直すようにデバイスを抜いて差し込み直してください。</translation>
    </message>
    <message>
        <source>You (%1) may not open %2: only its owner %3 may (group %4, mode %5).</source>
        <translation>あなた (%1) は %2 を開けません。開けるのは所有者 %3 だけです (グループ %4、モード %5)。</translation>
    </message>
    <message>
        <source>Have a udev rule give the device to group dialout with mode 0660 (see the setup guide), and join that group.</source>
        <translation>udev ルールでデバイスをモード 0660 でグループ dialout に与え (セットアップガイドを参照)、そのグループに参加してください。</translation>
    </message>
    <message>
        <source>The udev rule %1 is installed: unplug the logger and plug it in again so that it gives you access.</source>
        <translation>udev ルール %1 はインストールされています。アクセスできるように、ロガーを抜いてもう一度差し込んでください。</translation>
    </message>
    <message>
        <source>Install the program&apos;s udev rule %1 (it gives the user at the computer access) and plug the logger in again.</source>
        <translation>プログラムの udev ルール %1 (コンピューターの前にいるユーザーにアクセスを与えます) をインストールし、ロガーを差し込み直してください。</translation>
    </message>
    <message>
        <source>This program has %1 open itself (a communication is in progress).</source>
        <translation>このプログラム自身が %1 を開いています (通信中です)。</translation>
    </message>
    <message>
        <source>%1 is also open in process %2 (%3); the logger answers all the same.</source>
        <translation>%1 はプロセス %2 (%3) でも開かれていますが、ロガーは応答しています。</translation>
    </message>
    <message>
        <source>%1 is in use by process %2 (%3).</source>
        <translation>%1 はプロセス %2 (%3) が使用中です。</translation>
    </message>
    <message>
        <source>Close that program, or end it with &quot;kill %1&quot;.</source>
        <translation>そのプログラムを閉じるか、「kill %1」で終了してください。</translation>
    </message>
    <message>
        <source>No process checked has %1 open, but %2 processes of other users could not be checked.</source>
        <translation>調べたプロセスで %1 を開いているものはありませんが、ほかのユーザーのプロセス %2 個は調べられませんでした。</translation>
    </message>
    <message>
        <source>Run the check as root (sudo) to see them too.</source>
        <translation>それらも調べるには、root (sudo) でチェックを実行してください。</translation>
    </message>
    <message>
        <source>No other process has %1 open.</source>
        <translation>ほかに %1 を開いているプロセスはありません。</translation>
    </message>
    <message>
        <source>ModemManager is running (process %1); the installed udev rule %2 tells it to leave the logger alone.</source>
        <translation>ModemManager が実行中です (プロセス %1)。インストール済みの udev ルール %2 が、ロガーに触れないよう指示しています。</translation>
    </message>
    <message>
        <source>ModemManager is running (process %1) and may take the logger&apos;s port for a while after it is plugged in.</source>
        <translation>ModemManager が実行中で (プロセス %1)、ロガーを差し込んだ後しばらくそのポートを占有することがあります。</translation>
    </message>
    <message>
        <source>Install the program&apos;s udev rule %1 (it tells ModemManager to ignore the logger) and plug the logger in again, or stop the service: &quot;sudo systemctl stop ModemManager&quot;.</source>
        <translation>プログラムの udev ルール %1 (ModemManager にロガーを無視させます) をインストールしてロガーを差し込み直すか、サービスを停止してください: 「sudo systemctl stop ModemManager」。</translation>
    </message>
    <message>
        <source>ModemManager is running (process %1) and may probe serial adapters for a while after they are plugged in.</source>
        <translation>ModemManager が実行中で (プロセス %1)、シリアルアダプターを差し込んだ後しばらくそれを調べることがあります。</translation>
    </message>
    <message>
        <source>If the port is busy just after plugging the adapter in, wait a minute or stop the service: &quot;sudo systemctl stop ModemManager&quot;.</source>
        <translation>アダプターを差し込んだ直後にポートが使用中なら、1 分待つか、サービスを停止してください: 「sudo systemctl stop ModemManager」。</translation>
    </message>
    <message>
        <source>brltty, the braille display service, is running (process %1); it leaves the logger&apos;s USB port alone but takes some USB serial adapters.</source>
        <translation>点字ディスプレイのサービス brltty が実行中です (プロセス %1)。ロガーの USB ポートには触れませんが、一部の USB シリアルアダプターを占有します。</translation>
    </message>
    <message>
        <source>brltty, the braille display service, is running (process %1) and takes some USB serial adapters, whose port then disappears.</source>
        <translation>点字ディスプレイのサービス brltty が実行中で (プロセス %1)、一部の USB シリアルアダプターを占有するため、そのポートが消えます。</translation>
    </message>
    <message>
        <source>If you use no braille display, remove it with &quot;sudo apt remove brltty&quot; and plug the adapter in again.</source>
        <translation>点字ディスプレイを使っていないなら、「sudo apt remove brltty」で削除し、アダプターを差し込み直してください。</translation>
    </message>
    <message>
        <source>Neither ModemManager nor brltty is running.</source>
        <translation>ModemManager も brltty も実行されていません。</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>PROBLEM</source>
        <translation>問題</translation>
    </message>
    <message>
        <source>Fix:</source>
        <translation>対処:</translation>
    </message>
    <message>
        <source>Connection report</source>
        <translation>接続レポート</translation>
    </message>
    <message>
        <source>No problem found.</source>
        <translation>問題は見つかりませんでした。</translation>
    </message>
    <message>
        <source>1 problem found.</source>
        <translation>問題が 1 件見つかりました。</translation>
    </message>
    <message>
        <source>%1 problems found.</source>
        <translation>問題が %1 件見つかりました。</translation>
    </message>
    <message>
        <source>Set up an HXL-30M or HXL-30 data logger, start and stop its recordings and download them.
Without options the program&apos;s window opens; hxl30-cli does the same from a terminal.</source>
        <translation>データロガー HXL-30M または HXL-30 を設定し、記録の開始と停止、ダウンロードを行います。
オプションなしではプログラムのウィンドウが開きます。hxl30-cli は同じことを端末から行います。</translation>
    </message>
    <message>
        <source>Write the graph of the files&apos; whole range to OUT.png and exit, without a window or a display.</source>
        <translation>ファイルの全範囲のグラフを OUT.png に書き出して終了します。ウィンドウもディスプレイも使いません。</translation>
    </message>
    <message>
        <source>The same as a PDF.</source>
        <translation>同じものを PDF で書き出します。</translation>
    </message>
    <message>
        <source>The exported graph&apos;s size in pixels (default 1200x700).</source>
        <translation>書き出すグラフのサイズ (ピクセル、既定は 1200x700)。</translation>
    </message>
    <message>
        <source>With --export-png or --export-pdf: draw the recording archive&apos;s series ID (see hxl30-cli archive list) instead of files.</source>
        <translation>--export-png または --export-pdf と共に: ファイルの代わりに記録アーカイブの系列 ID (hxl30-cli archive list を参照) を描きます。</translation>
    </message>
    <message>
        <source>The graph viewer for voltage/pulse files (.ovs).</source>
        <translation>電圧/パルスファイル (.ovs) のグラフビューアーです。</translation>
    </message>
    <message>
        <source>Voltage/pulse files (.ovs) to open.</source>
        <translation>開く電圧/パルスファイル (.ovs)。</translation>
    </message>
    <message>
        <source>give --export-png or --export-pdf, not both</source>
        <translation>--export-png と --export-pdf のどちらか一方を指定してください</translation>
    </message>
    <message>
        <source>--size goes with --export-png or --export-pdf</source>
        <translation>--size は --export-png または --export-pdf と共に使います</translation>
    </message>
    <message>
        <source>--series goes with --export-png or --export-pdf</source>
        <translation>--series は --export-png または --export-pdf と共に使います</translation>
    </message>
    <message>
        <source>--series wants a series number, not &quot;%1&quot;</source>
        <translation>--series には系列の番号を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>give --series or files, not both</source>
        <translation>--series とファイルのどちらか一方を指定してください</translation>
    </message>
    <message>
        <source>--size wants WxH, e.g. 1200x700, not &quot;%1&quot;</source>
        <translation>--size には WxH (例: 1200x700) を指定してください (「%1」ではなく)</translation>
    </message>
    <message>
        <source>no voltage/pulse file to export</source>
        <translation>書き出す電圧/パルスファイルがありません</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>詳しくは「%1 --help」を実行してください。</translation>
    </message>
    <message>
        <source>Write every event of the files, by time, to OUT.csv and exit, without a window or a display.</source>
        <translation>ファイルのすべてのイベントを時刻順に OUT.csv に書き出して終了します。ウィンドウもディスプレイも使いません。</translation>
    </message>
    <message>
        <source>In the CSV, the system&apos;s decimal separator, and &quot;;&quot; between fields when that is &quot;,&quot;.</source>
        <translation>CSV でシステムの小数点記号を使い、それが「,」なら項目の区切りに「;」を使います。</translation>
    </message>
    <message>
        <source>The event viewer for event files (.ugd).</source>
        <translation>イベントファイル (.ugd) のイベントビューアーです。</translation>
    </message>
    <message>
        <source>Event files (.ugd) to open.</source>
        <translation>開くイベントファイル (.ugd)。</translation>
    </message>
    <message>
        <source>--locale-separators goes with --export-csv</source>
        <translation>--locale-separators は --export-csv と共に使います</translation>
    </message>
    <message>
        <source>no event file to export</source>
        <translation>書き出すイベントファイルがありません</translation>
    </message>
</context>
<context>
    <name>viewer::ArchiveSeriesDialog</name>
    <message>
        <source>Open from Archive</source>
        <translation>アーカイブから開く</translation>
    </message>
    <message>
        <source>Recording Archive</source>
        <translation>記録アーカイブ</translation>
    </message>
    <message>
        <source>Group or unit</source>
        <translation>グループまたは子機</translation>
    </message>
    <message>
        <source>Group or unit filter</source>
        <translation>グループまたは子機で絞り込み</translation>
    </message>
    <message>
        <source>&amp;Between</source>
        <translation>期間(&amp;B)</translation>
    </message>
    <message>
        <source>From</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>To</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>系列</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>グループ</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>子機</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>First</source>
        <translation>最初</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>最後</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Disagreements</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>Archived series</source>
        <translation>アーカイブされた系列</translation>
    </message>
    <message>
        <source>Archive status</source>
        <translation>アーカイブの状態</translation>
    </message>
    <message>
        <source>&amp;Import Files...</source>
        <translation>ファイルのインポート(&amp;I)...</translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation>エクスポート(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>削除(&amp;D)...</translation>
    </message>
    <message>
        <source>and</source>
        <translation>から</translation>
    </message>
    <message>
        <source>Working on the archive %1...</source>
        <translation>アーカイブ %1 を処理しています...</translation>
    </message>
    <message>
        <source>Cancelled: the dialog closes as soon as the archive answers.</source>
        <translation>中止しました: アーカイブが応答するとダイアログが閉じます。</translation>
    </message>
    <message>
        <source>%1: %2 series</source>
        <translation>%1: %2 系列</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>Import into the Archive</source>
        <translation>アーカイブにインポート</translation>
    </message>
    <message>
        <source>Data files (*.ovs *.ugd);;Voltage and pulse files (*.ovs);;Event files (*.ugd);;All files (*)</source>
        <translation>データファイル (*.ovs *.ugd);;電圧/パルスファイル (*.ovs);;イベントファイル (*.ugd);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>%1: series %2%3, %4 new</source>
        <translation>%1: 系列 %2%3、新規 %4</translation>
    </message>
    <message>
        <source> (new)</source>
        <translation> (新規)</translation>
    </message>
    <message>
        <source>Imported </source>
        <translation>インポートしました: </translation>
    </message>
    <message>
        <source>Export Series %1</source>
        <translation>系列 %1 のエクスポート</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 に書き込めませんでした</translation>
    </message>
    <message>
        <source>Series %1 exported to %2</source>
        <translation>系列 %1 を %2 にエクスポートしました</translation>
    </message>
    <message>
        <source>series %1 (%2, %3 %4 from %5 %6)</source>
        <translation>系列 %1 (%2、%3 %4、%5 %6)</translation>
    </message>
    <message>
        <source>events</source>
        <translation>イベント</translation>
    </message>
    <message>
        <source>readings</source>
        <translation>測定値</translation>
    </message>
    <message>
        <source>download</source>
        <translation>回のダウンロード</translation>
    </message>
    <message>
        <source>downloads</source>
        <translation>回のダウンロード</translation>
    </message>
    <message>
        <source>Delete %1 from the archive %2?
The data files stay; only the archive forgets the series, and this cannot be undone.</source>
        <translation>%1 をアーカイブ %2 から削除しますか?
データファイルは残り、アーカイブだけが系列を削除します。元に戻すことはできません。</translation>
    </message>
    <message>
        <source>Deleted %1.</source>
        <translation>%1 を削除しました。</translation>
    </message>
</context>
</TS>
