' 練習記録一覧(このスクリプトと同じフォルダの rec_list.htm)を既定のブラウザで開きます。
' mipa はこのファイルを最初の一度だけ dat フォルダにコピーします。
Set objWshShell = CreateObject("WScript.Shell")
strFolder = Left(WScript.ScriptFullName, InStrRev(WScript.ScriptFullName, "\"))
objWshShell.Run """" & strFolder & "rec_list.htm" & """", 1, False
Set objWshShell = Nothing
