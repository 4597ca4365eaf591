Class Account
  Private mBalance
  Public Property Get Balance()
    Balance = mBalance
  End Property
  Public Sub Deposit(ByVal amount)
    If IsNumeric(amount) Then mBalance = mBalance + amount Else Err.Raise 5 End If
  END SUB
  Rem this is no comment
  On Error Resume Next
  ReDim Preserve items(10) : Set obj = Nothing
End Class
